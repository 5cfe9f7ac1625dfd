// A main window over a scratch program folder, with fake notification, sound and boxes.
#pragma once

#include "store/DataFile.h"
#include "store/MessageBoxes.h"
#include "support/FakeClock.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>

namespace nudgeon {

// Each fired reminder's message is recorded in order, and the notifier answers AnswerDone, so
// tests can compare fired reminders by their text.
class FakeNotifier : public Notifier {
public:
    int Notify(const std::string& message, bool, bool) override
    {
        messages.push_back(message);
        return AnswerDone;
    }
    std::vector<std::string> messages;
};

// Records each sound path instead of playing it.
class FakeSound : public SoundPlayer {
public:
    void PlaySoundNow(const std::string& path) override { played.push_back(path); }
    std::vector<std::string> played;
};

// Every test time lies on 11 December 2026. In TDateTime, adding 1 gives the same time on the next
// day, as the "Tomorrow" sample and the midnight tests use.
inline TDateTime At(int hour, int minute)
{
    return EncodeDate(2026, 12, 11) + EncodeTime(hour, minute);
}

class MainFormTest : public testing::Test {
protected:
    // directory must be declared before dir, because dir is initialised from its path. The folder
    // is removed together with the fixture.
    QTemporaryDir directory;
    std::filesystem::path dir{directory.path().toStdString()};
    test::FakeClock clock{At(9, 30)};
    FakeNotifier notifier;
    FakeSound sound;
    std::vector<std::string> infos;
    std::vector<QString> errors;
    // This is the answer the confirm hook returns, so a test can refuse a deletion by setting it
    // to false.
    bool confirmAnswer = true;
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        // Information boxes are collected as text in infos, and confirmations are answered from
        // confirmAnswer, so no real box ever opens.
        SetMessageBoxHooks(
            {[this](std::string_view, std::string_view text) { infos.emplace_back(text); },
             [this](std::string_view, std::string_view) {
                 return confirmAnswer;
             }});
    }
    void TearDown() override
    {
        // The window is destroyed before the hooks are cleared, so anything it shows while closing
        // still lands in the fakes.
        form.reset();
        SetMessageBoxHooks({});
    }

    void WriteData(std::vector<std::unique_ptr<TReminder>> oneTime,
                   std::vector<std::unique_ptr<TReminder>> repeating)
    {
        SaveToDisk(dir / "Nudgeon.dat", oneTime, repeating);
    }
    void WriteSettings(const std::string& text) { std::ofstream(dir / "Nudgeon.INI") << text; }
    // The sample gives one-time rows Past (done, 8:00), Call & write (10:00) and Tomorrow (10:00
    // the next day). It gives repeating rows Daily (11:00) and Gone (8:00) on every day. With the
    // header, the grids have 4 and 3 rows.
    void WriteSampleData()
    {
        ReminderList oneTime;
        oneTime.push_back(TReminder::CreateOneTime(rkOneTime, At(8, 0), "Past", "", etShowOnly));
        oneTime.push_back(
            TReminder::CreateOneTime(rkOneTime, At(10, 0), "Call & write", "", etShowOnly));
        oneTime.push_back(
            TReminder::CreateOneTime(rkOneTime, At(10, 0) + 1, "Tomorrow", "", etShowOnly));
        oneTime[0]->Status = rsDone;
        ReminderList repeating;
        repeating.push_back(TReminder::CreateRepeating(rkRepeating, EncodeTime(11, 0), false, 0,
                                                       "0123456", 0, "Daily", "", etShowOnly));
        repeating.push_back(TReminder::CreateRepeating(rkRepeating, EncodeTime(8, 0), false, 0,
                                                       "0123456", 0, "Gone", "", etShowOnly));
        WriteData(std::move(oneTime), std::move(repeating));
    }
    void Create()
    {
        // The window reads its data and settings from dir. Its error box is replaced so messages
        // are collected in errors instead of being shown.
        form = std::make_unique<TMainForm>(notifier, sound, nullptr, dir);
        form->ErrorBox = [this](const QString& message) {
            errors.push_back(message);
        };
    }
    void ShowAndActivate()
    {
        form->show();
        // After these two passes the window's first activation has run and the tick has started,
        // as the start-up test checks.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    QToolButton* Button(const char* name) { return form->findChild<QToolButton*>(name); }
    ReminderList ReadBack()
    {
        ReminderList oneTime, repeating;
        TDateTime lastDate = 0;
        // Only the one-time list is returned; the repeating list and the last date are read and
        // dropped.
        LoadFromDisk(dir / "Nudgeon.dat", oneTime, repeating, lastDate);
        return oneTime;
    }
};

} // namespace nudgeon
