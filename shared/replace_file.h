// Makes the file temp the file at path, replacing one that is there, in one
// step of the file system (a rename), so a reader never sees half a file.
#pragma once

bool ReplaceFileWith(const char* temp, const char* path);
