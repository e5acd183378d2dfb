/* Control identifiers of the volume-on-price part of SYSTEMSETDIALOG
   "System Settings", the same in both programs. */
#ifndef PVLK_SYSTEM_SET_IDS_H
#define PVLK_SYSTEM_SET_IDS_H

#define IDC_SYSSET_SAVE 3
#define IDC_SYSSET_SEGMENTS 1008
#define IDC_SYSSET_SEGMENTS_SPIN 1009
#define IDC_SYSSET_ABSOLUTE 1105
#define IDC_SYSSET_SEGMENTS_LABEL 41092

#endif
