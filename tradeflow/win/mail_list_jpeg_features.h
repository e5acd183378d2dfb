// The e-mail facility, the symbol lists and the JPEG snapshots as the main
// window reaches them (commands of menu 101 and TIMER_AUTO_JPG), each over
// what it reads of the main window.
#pragma once

#include <windows.h>

#include "email_dialogs.h"
#include "features.h"
#include "jpeg_snapshots.h"
#include "symbol_list_windows.h"

class MainWindow;

class TradeflowMail : public MailFeature {
public:
    explicit TradeflowMail(MainWindow& main) : main_(main) {}
    EmailFacility& email() { return email_; }
    void LoadSettings() override;
    void ServerDialog(HWND owner) override;
    void UserDialog(HWND owner) override;

private:
    MainWindow& main_;
    EmailFacility email_;
};

class TradeflowLists : public ListFeature, private ListReaderHost {
public:
    explicit TradeflowLists(MainWindow& main);
    ListReader& reader() { return reader_; }
    void ReadReaderSettings(const char* baseFolder) override;
    void CreatorDialog(HWND owner) override;
    void LaunchReader(HWND owner) override;

private:
    // ListReaderHost.
    void SetCurrentSymbol(const char* symbol) override;
    void FocusMainWindow() override;

    MainWindow& main_;
    ListReader reader_;
};

class TradeflowSnapshots : public SnapshotFeature, private SnapshotHost {
public:
    explicit TradeflowSnapshots(MainWindow& main) : main_(main) {}
    AutoJpgSequence& sequence() { return sequence_; }
    void AutoJpgStep(HWND mainWindow) override;

private:
    // SnapshotHost.
    SnapshotView View() override;
    OffscreenBitmap* ChartBitmap() override;
    HFONT CaptionFont() override;
    COLORREF ChartBackground() override;
    void SelectDisplayMode(uint8_t mode) override;
    void SelectTradeFilter(uint8_t filter) override;
    void RepaintChart() override;
    void ArmSnapshotTimer(UINT periodMs) override;

    MainWindow& main_;
    AutoJpgSequence sequence_{*this};
};
