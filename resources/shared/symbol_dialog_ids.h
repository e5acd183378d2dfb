/* Control identifiers of GETSYMBOLDIALOG "New Issue", the symbol dialog of both
   programs. */
#ifndef PVLK_SYMBOL_DIALOG_IDS_H
#define PVLK_SYMBOL_DIALOG_IDS_H

#define IDC_GETSYM_SYMBOL 1000

#endif
