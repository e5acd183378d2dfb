# libjpeg-turbo for the Windows builds: a static libjpeg.a that
# tools/build_libjpeg.sh builds from Debian's source package into the build
# folder (tools/setup.sh runs it). Imported as pvlk_libjpeg.
set(_pvlk_jpeg_default ${CMAKE_BINARY_DIR}/../libjpeg-turbo)
if(NOT EXISTS ${_pvlk_jpeg_default}/${CMAKE_SYSTEM_PROCESSOR}/lib/libjpeg.a)
  set(_pvlk_jpeg_default ${CMAKE_SOURCE_DIR}/build/libjpeg-turbo)
endif()
set(PVLK_LIBJPEG_ROOT ${_pvlk_jpeg_default} CACHE PATH "Folder of tools/build_libjpeg.sh's output")
set(_pvlk_jpeg ${PVLK_LIBJPEG_ROOT}/${CMAKE_SYSTEM_PROCESSOR})
if(NOT EXISTS ${_pvlk_jpeg}/lib/libjpeg.a)
  message(STATUS "libjpeg-turbo missing in ${PVLK_LIBJPEG_ROOT}: building it")
  execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/tools/build_libjpeg.sh ${PVLK_LIBJPEG_ROOT}
                  RESULT_VARIABLE _pvlk_jpeg_result)
  if(NOT _pvlk_jpeg_result EQUAL 0 OR NOT EXISTS ${_pvlk_jpeg}/lib/libjpeg.a)
    message(FATAL_ERROR "libjpeg-turbo could not be built: run tools/setup.sh")
  endif()
endif()
add_library(pvlk_libjpeg STATIC IMPORTED GLOBAL)
set_target_properties(pvlk_libjpeg PROPERTIES
  IMPORTED_LOCATION ${_pvlk_jpeg}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${_pvlk_jpeg}/include)
