// The e-mail facility, the symbol lists and the JPEG snapshots as the main
// window reaches them (commands of menu 101 and TIMER_AUTO_JPG), each over
// what it reads of the main window.
#pragma once

#include <windows.h>

#include "email_dialogs.h"
#include "features.h"
#include "jpeg_snapshots.h"
#include "symbol_list_windows.h"
#include "tradeflow_chart.h"

class TradeflowMail : public MailFeature {
public:
    // The e-mail files live in the host's base folder.
    TradeflowMail(FeatureHost& host, HINSTANCE instance) : host_(host), instance_(instance) {}
    EmailFacility& email() { return email_; }
    void LoadSettings() override;
    void ServerDialog(HWND owner) override;
    void UserDialog(HWND owner) override;

private:
    FeatureHost& host_;
    HINSTANCE instance_;
    EmailFacility email_;
};

// What the symbol lists reach of the main window.
class TradeflowListsHost {
public:
    virtual ~TradeflowListsHost() = default;
    virtual HWND MainHandle() = 0;
    virtual const char* BaseFolder() = 0;
    // A symbol chosen in a list becomes the current symbol.
    virtual void TakeListSymbol(const char* symbol) = 0;
};

class TradeflowLists : public ListFeature, private ListReaderHost {
public:
    TradeflowLists(TradeflowListsHost& host, HINSTANCE instance);
    ListReader& reader() { return reader_; }
    void ReadReaderSettings(const char* baseFolder) override;
    void CreatorDialog(HWND owner) override;
    void LaunchReader(HWND owner) override;

private:
    // ListReaderHost.
    void SetCurrentSymbol(const char* symbol) override;
    void FocusMainWindow() override;

    TradeflowListsHost& host_;
    HINSTANCE instance_;
    ListReader reader_;
};

// What the JPEG snapshots read of the main window.
class TradeflowSnapshotsHost {
public:
    virtual ~TradeflowSnapshotsHost() = default;
    // The mode and filter commands and the snapshot timer go to it.
    virtual HWND MainHandle() = 0;
    // The chart window and its back buffer.
    virtual TradeflowChart& Chart() = 0;
    virtual TradeflowSettings& Settings() = 0;
    virtual const TradeflowPalette& Palette() = 0;
    // The feed record (its record lock and the history's description) and
    // the record the newest bar's time comes from.
    virtual TradeflowFeed& Feed() = 0;
    virtual const ChartRecord& Record() = 0;
    // The symbol whose load succeeded last.
    virtual const char* LoadedSymbol() = 0;
    virtual int CurrentInterval() = 0;
};

class TradeflowSnapshots : public SnapshotFeature, private SnapshotHost {
public:
    explicit TradeflowSnapshots(TradeflowSnapshotsHost& host) : host_(host) {}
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

    TradeflowSnapshotsHost& host_;
    AutoJpgSequence sequence_{*this};
};
