// Plugs the e-mail facility, the symbol lists and the JPEG snapshots into the
// main window's command hooks, adapting the program's state to their hosts.
#pragma once

// Fills loadEmailSettings, emailServerDialog, emailUserDialog,
// listCreatorDialog, launchListReader, readListReaderSettings and autoJpgStep
// of ProgramCommandHooks(). Call before the main window is created.
void InstallMailListJpegHooks();
