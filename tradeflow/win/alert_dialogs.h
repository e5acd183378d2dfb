// The trade-flow client's alerts on Win32: SOUNDSETDIALOG "Sound Alert
// Settings" (the eight spike levels) and PLIMSETDIALOG "Limit Settings" (the
// two price limits), the sound output over PlaySoundA, and the AlertFeature
// the main window calls.
#pragma once

#include <windows.h>

#include "alerts.h"
#include "features.h"
#include "sound.h"

// Plays wave files through sound.h; brings the main window to the front
// when a record asks for it.
class WindowSounds : public AlertSound, public AlertFront {
public:
    explicit WindowSounds(FeatureHost& host) : host_(host) {}
    void Play(const char* path, unsigned flags) override;
    void Stop() override;
    void BringToFront() override;
    WaveSounds& waves() { return waves_; }

private:
    FeatureHost& host_;
    WaveSounds waves_;
};

// The program's alerts: the records and the feed's checks over them (the
// feed's alert checks point here while it lives), the sounds and the dialogs.
class TradeflowAlertsFeature : public AlertFeature {
public:
    TradeflowAlertsFeature(TradeflowFeed& feed, FeatureHost& host);
    ~TradeflowAlertsFeature() override;

    TradeflowAlarms& alarms() { return alarms_; }
    WaveSounds& waves() { return sounds_.waves(); }

    void ZeroAlarmRecords() override { alarms_.ZeroAlarmRecords(); }
    void ReadAlerts(const char* symbol) override;
    void ReadLimits(const char* symbol) override;
    void ReadClockAlert() override;
    void ArmClockAlert() override { alarms_.ArmClockAlert(); }
    void StopSounds() override { alarms_.StopSounds(); }
    void ResetLimits() override { alarms_.ResetLimits(); }
    void MarkLimitsFired() override { alarms_.MarkLimitsFired(); }
    void PlayLastSpikeAlert() override { alarms_.PlayLastSpikeAlert(); }
    void PlayLastLimitAlert() override { alarms_.PlayLastLimitAlert(); }
    void RunClockCheck(const ChartRecord& chart) override { alarms_.RunClockCheck(&chart); }
    void SpikeAlertDialog(HWND owner) override { ShowSpikeAlertSettings(owner); }
    void LimitDialog(HWND owner) override { ShowLimitSettings(owner); }

    // The dialogs from the program's resources, modal to owner (menu 40067,
    // menu 40072 and F12). The result of the dialog.
    INT_PTR ShowSpikeAlertSettings(HWND owner);
    INT_PTR ShowLimitSettings(HWND owner);

private:
    TradeflowFeed& feed_;
    FeatureHost& host_;
    WindowSounds sounds_;
    TradeflowAlarms alarms_;
};
