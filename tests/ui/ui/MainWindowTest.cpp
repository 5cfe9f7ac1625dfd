/*
 * Checks the main window that the fixture builds: its captions and menus, its state at start-up,
 * the tick firing a due reminder, the delete, clone, time-adjust and purge commands, how the
 * columns fit, the painted status marks, saving at close, restoring the window's placement, and
 * the tray. Most tests write the sample data, Create, ShowAndActivate, then call the command
 * handlers directly. They then compare the grid rows, where row 0 is the header, and read the file
 * back with ReadBack. The placement tests rely on the offscreen platform's screen being 800 pixels
 * wide.
 */
#include "ui/MainWindow.h"

#include "MainFormFixture.h"
#include "app/CommandSurface.h"
#include "store/DataFile.h"
#include "store/IniFile.h"
#include "store/MessageBoxes.h"
#include "support/FakeClock.h"
#include "ui/Pictures.h"
#include "ui/TabSet.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace nudgeon {
namespace {

// Captions, hints, menus and headers are checked before the window is shown. The central widget's
// size is only checked after ShowAndActivate.
TEST_F(MainFormTest, ControlsCarryTheirCaptionsAndHints)
{
    Create();
    EXPECT_EQ(form->windowTitle(), "Nudgeon!");
    struct Expected {
        const char* name;
        const char* caption;
        const char* hint;
    };
    const Expected buttons[] = {
        {"AddAlarmButton", "&New", "Add a new reminder"},
        {"EditAlarmButton", "&Edit", "Edit current reminder"},
        {"DeleteAlarmButton", "&Delete", "Delete current reminder"},
        {"CloneButton", "&Clone", "Make a copy of \ncurrent reminder"},
        {"AdjustTimeButton", "Adjust Time +-", "Adjust the current reminder time \nplus or minus "},
        {"Minimizebutton", "Minimize", "Minimize Nudgeon!"},
        {"Exitbutton", "E&xit", "Exit Nudgeon!"},
    };
    for (const Expected& expected : buttons) {
        SCOPED_TRACE(expected.name);
        QToolButton* button = Button(expected.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), expected.caption);
        EXPECT_EQ(button->toolTip(), expected.hint);
        EXPECT_FALSE(button->icon().isNull());
    }

    QStringList menus;
    for (QAction* action : form->menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Help", "Online"}));
    const auto items = [&](int index) {
        QStringList captions;
        for (QAction* action : form->menuBar()->actions()[index]->menu()->actions())
            captions << (action->isSeparator() ? "-" : action->text());
        return captions;
    };
    EXPECT_EQ(items(0), (QStringList{"&Set Preferences", "-", "Delete reminders marked as &Done",
                                     "Delete reminders marked as &Expired", "-",
                                     QString::fromUtf8("&Import from iCalendar\u2026"),
                                     QString::fromUtf8("Ex&port to iCalendar\u2026"), "-",
                                     QString::fromUtf8("S&ync\u2026"), "Sync &Now", "-", "E&xit"}));
    EXPECT_EQ(items(1), (QStringList{"&Contents", "-", "&About"}));
    EXPECT_EQ(items(2), (QStringList{"Visit Our Internet Website"}));
    EXPECT_EQ(form->findChild<QAction*>("mnuContents")->toolTip(),
              "Show Windows Help for Nudgeon!");

    QStringList tray;
    for (QAction* action : form->TrayIcon->Menu()->actions())
        tray << action->text();
    EXPECT_EQ(tray, (QStringList{"&Show Nudgeon", "E&xit"}));

    QStringList adjust;
    for (QAction* action : form->AdjustItemTimeMenu->actions())
        adjust << (action->isSeparator() ? "-" : action->text());
    // Nine moves forward, one separator at index 9, then nine moves back.
    ASSERT_EQ(adjust.size(), 19);
    EXPECT_EQ(adjust[0], "+1 Minute");
    EXPECT_EQ(adjust[9], "-");
    EXPECT_EQ(adjust[18], "-1 Week");

    EXPECT_EQ(form->TabSet->count(), 2);
    EXPECT_EQ(form->TabSet->tabText(0), "Reminders");
    EXPECT_EQ(form->TabSet->tabText(1), "Repeat Reminders");
    EXPECT_EQ(form->TimePanel->size(), QSize(72, 25));
    EXPECT_EQ(form->AlarmGrid->HeaderStrings(), (QStringList{"Reminder", "When", "Status"}));
    EXPECT_EQ(
        form->RepeatingAlarmGrid->HeaderStrings(),
        (QStringList{"Repeat Reminder", "Days", "First Time", "Repeat Every...", "Next Reminder"}));
    ShowAndActivate();
    EXPECT_EQ(form->centralWidget()->size(), QSize(599, 362));
}

// Even before showing, the lists are filled and the clock panel reads the fixed 9:30. The tick
// waits for the first activation and then runs every 1000 ms.
TEST_F(MainFormTest, StartUpFillsTheListsAndWaitsForTheFirstActivation)
{
    WriteSampleData();
    Create();
    EXPECT_EQ(form->TimePanel->Caption(), "09:30:00am");
    EXPECT_EQ(form->AlarmGrid->RowCount(), 4);
    EXPECT_EQ(form->AlarmGrid->Row(), 1);
    EXPECT_EQ(form->RepeatingAlarmGrid->RowCount(), 3);
    EXPECT_EQ(form->RepeatingAlarmGrid->Row(), 1);
    EXPECT_EQ(form->ShownPage(), 0);
    EXPECT_EQ(form->Notebook->currentWidget(), form->AlarmGrid);
    EXPECT_FALSE(form->Timer1->isActive()); // no tick before the first activation
    EXPECT_TRUE(form->FirstActivation());

    ShowAndActivate();
    EXPECT_FALSE(form->FirstActivation());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_EQ(form->AlarmGrid->FixedRows(), 1);
    EXPECT_TRUE(Button("DeleteAlarmButton")->isEnabled());
    EXPECT_TRUE(Button("CloneButton")->isVisible());
}

// An empty list still has one row, but no fixed header row, and every command that needs a
// reminder is disabled. Starting up does not create the data file.
TEST_F(MainFormTest, WithoutADataFileTheListsAreEmpty)
{
    Create();
    ShowAndActivate();
    EXPECT_EQ(form->AlarmGrid->RowCount(), 1);
    EXPECT_EQ(form->AlarmGrid->Row(), 0);
    EXPECT_EQ(form->AlarmGrid->FixedRows(), 0);
    EXPECT_FALSE(Button("DeleteAlarmButton")->isEnabled());
    EXPECT_FALSE(Button("CloneButton")->isEnabled());
    EXPECT_FALSE(Button("AdjustTimeButton")->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(dir / "Nudgeon.dat"));
}

// TicksPerScan timeouts make one scan. With the clock at 10:00, "Call & write" comes due: it is
// notified once and its row turns Done.
TEST_F(MainFormTest, TheTickFiresADueReminderAfterActivation)
{
    WriteSampleData();
    Create();
    ShowAndActivate();
    clock.Set(At(10, 0));
    for (int tick = 0; tick < TickEngine::TicksPerScan; ++tick)
        QMetaObject::invokeMethod(form->Timer1, "timeout");
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0], "Call & write");
    EXPECT_EQ(form->TimePanel->Caption(), "10:00:00am");
    EXPECT_EQ(form->AlarmGrid->Rows().Reminder(2)->Status, rsDone);
}

// Row 3 is "Tomorrow". A refused confirmation keeps it. Once confirmed, the current row moves to
// the new last row, and the file drops to two reminders.
TEST_F(MainFormTest, DeletingRowsFollowsTheButtonsAndTheFile)
{
    WriteSampleData();
    Create();
    ShowAndActivate();
    form->AlarmGrid->SetRow(3);
    confirmAnswer = false;
    form->DeleteAlarmButtonClick();
    EXPECT_EQ(form->AlarmGrid->RowCount(), 4);

    confirmAnswer = true;
    form->DeleteAlarmButtonClick();
    EXPECT_EQ(form->AlarmGrid->RowCount(), 3);
    EXPECT_EQ(form->AlarmGrid->Row(), 2); // past the end: the new last row
    EXPECT_EQ(ReadBack().size(), 2u);
    EXPECT_TRUE(form->Timer1->isActive());

    // The two remaining reminders go, leaving the single empty row with the row commands disabled.
    form->DeleteAlarmButtonClick();
    form->DeleteAlarmButtonClick();
    EXPECT_EQ(form->AlarmGrid->RowCount(), 1);
    EXPECT_FALSE(Button("DeleteAlarmButton")->isEnabled());
    EXPECT_FALSE(Button("AdjustTimeButton")->isEnabled());
    EXPECT_TRUE(ReadBack().empty());

    form->DeleteAlarmButtonClick(); // an empty list: nothing happens, the tick runs on
    EXPECT_TRUE(form->Timer1->isActive());
}

// The copy goes in at the current row and the original moves down to row 2. The two are distinct
// objects, and the file then holds four reminders.
TEST_F(MainFormTest, CloneGoesInFrontOfItsOriginalAndIsSaved)
{
    WriteSampleData();
    Create();
    ShowAndActivate();
    form->AlarmGrid->SetRow(1); // "Past", done
    form->CloneButtonClick();
    ASSERT_EQ(form->AlarmGrid->RowCount(), 5);
    EXPECT_EQ(form->AlarmGrid->Row(), 1);
    EXPECT_EQ(form->AlarmGrid->Rows().Reminder(1)->Status, rsDone);
    EXPECT_EQ(form->AlarmGrid->Rows().Reminder(2)->Description, "Past");
    EXPECT_NE(form->AlarmGrid->Rows().Reminder(1), form->AlarmGrid->Rows().Reminder(2));
    EXPECT_EQ(ReadBack().size(), 4u);
}

TEST_F(MainFormTest, AdjustTimeMovesTheCurrentReminder)
{
    WriteSampleData();
    Create();
    ShowAndActivate();
    // Moved a day on, "Call & write" shares Tomorrow's time, sorts after it into row 3, and
    // becomes not-today.
    form->AlarmGrid->SetRow(2); // "Call & write" today 10:00
    for (QAction* action : form->AdjustItemTimeMenu->actions())
        if (action->text() == "+1 Day")
            action->trigger();
    EXPECT_EQ(form->AlarmGrid->Row(), 3);
    EXPECT_EQ(form->AlarmGrid->Rows().Reminder(3)->Description, "Call & write");
    EXPECT_EQ(form->AlarmGrid->Rows().Reminder(3)->Status, rsNotToday);
}

// The first purge removes "Past". The second purge and the expired purge find nothing, and each
// purge reports one message.
TEST_F(MainFormTest, PurgesReportWhatTheyDeleted)
{
    WriteSampleData();
    Create();
    ShowAndActivate();
    form->TabSet->setCurrentIndex(1); // the one-time list is purged whatever page is shown
    form->mnuDeleteremindersmarkedasdoneClick();
    form->mnuDeleteremindersmarkedasdoneClick();
    form->Deleteremindersmarkedasexpired1Click();
    EXPECT_EQ(infos, (std::vector<std::string>{"Deleted 1 reminders marked Done",
                                               "No reminders deleted", "No reminders deleted"}));
    EXPECT_EQ(form->AlarmGrid->RowCount(), 3);
}

// The repeating page hides Clone and Adjust Time. Its columns add up to the viewport width less 5
// pixels.
TEST_F(MainFormTest, SwitchingPagesShowsTheirButtonsAndFitsTheList)
{
    WriteSampleData();
    Create();
    ShowAndActivate();
    form->TabSet->setCurrentIndex(1);
    EXPECT_EQ(form->Notebook->currentWidget(), form->RepeatingAlarmGrid);
    EXPECT_FALSE(Button("CloneButton")->isVisible());
    EXPECT_FALSE(Button("AdjustTimeButton")->isVisible());
    EXPECT_TRUE(Button("DeleteAlarmButton")->isEnabled());
    int sum = 0;
    for (int col = 0; col < form->RepeatingAlarmGrid->ColCount(); ++col)
        sum += form->RepeatingAlarmGrid->ColWidth(col);
    EXPECT_EQ(sum, form->RepeatingAlarmGrid->viewport()->width() - 5);

    form->TabSet->setCurrentIndex(0);
    EXPECT_TRUE(Button("CloneButton")->isVisible());
}

// When wide, the columns fill the viewport less 5 and the middle column is 137 wide. When too
// narrow, the first column falls back to its recorded width and a sideways scroll bar appears.
TEST_F(MainFormTest, ResizingRefitsTheFirstColumn)
{
    Create();
    ShowAndActivate();
    form->resize(900, 500);
    QApplication::processEvents();
    const TClickableStringGrid& grid = *form->AlarmGrid;
    EXPECT_EQ(grid.ColWidth(0) + grid.ColWidth(1) + grid.ColWidth(2), grid.viewport()->width() - 5);
    EXPECT_EQ(grid.ColWidth(1), 137);
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
    form->resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(grid.ColWidth(0), grid.AutoColumnWidth()); // does not fit: back to its recorded width
    EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0);
}

// Every enabled command of the menus, the tray menu and the window's buttons is reached by the
// end-to-end table test, and every command that table names is enabled.
TEST_F(MainFormTest, EveryCommandIsInTheEndToEndTable)
{
    // Gathers each action of every menu-bar menu and of the tray menu, skipping separators, and
    // requires each one to be enabled. Comparing the sets catches a missing command on either
    // side.
    Create();
    std::set<std::string> offered;
    std::vector<QAction*> actions;
    for (QAction* menu : form->menuBar()->actions())
        if (menu->menu() != nullptr)
            for (QAction* action : menu->menu()->actions())
                actions.push_back(action);
    for (QAction* action : form->TrayIcon->Menu()->actions())
        actions.push_back(action);
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        offered.insert(action->objectName().toStdString());
    }
    // The window's own buttons, not the scroll buttons Qt gives its tab and menu bars.
    for (const QToolButton* button : form->findChildren<QToolButton*>())
        if (!button->objectName().isEmpty() &&
            qobject_cast<QTabBar*>(button->parentWidget()) == nullptr &&
            qobject_cast<QMenuBar*>(button->parentWidget()) == nullptr)
            offered.insert(button->objectName().toStdString());
    const std::set<std::string> table(test::MainWindowCommands.begin(),
                                      test::MainWindowCommands.end());
    EXPECT_EQ(offered, table);
}

// At the window's designed size nothing scrolls sideways, the repeating list's interval
// column shows its longest text whole, and a click on a header leaves the current row.
TEST_F(MainFormTest, TheListsFitTheWindowAndTheirTexts)
{
    // The until time and 10-minute interval give the longest interval text that is checked. No
    // one-time reminder is written, so the first pass sees an empty one-time list.
    ReminderList repeating;
    repeating.push_back(TReminder::CreateRepeating(rkRepeating, EncodeTime(8, 0), true,
                                                   EncodeTime(21, 0), "0123456", 10, "Stretch", "",
                                                   etShowOnly));
    repeating.push_back(TReminder::CreateRepeating(rkRepeating, EncodeTime(9, 0), false, 0, "12345",
                                                   0, "Stand up", "", etShowOnly));
    WriteData({}, std::move(repeating));
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty one-time list" : "repeating list");
        Create();
        ShowAndActivate();
        TClickableStringGrid& grid = empty ? *form->AlarmGrid : *form->RepeatingAlarmGrid;
        if (!empty) {
            form->TabSet->setCurrentIndex(1);
            QApplication::processEvents();
        }
        EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
        if (!empty) {
            const QString text = "10 min until 9:00pm";
            EXPECT_GE(grid.ColWidth(3), grid.fontMetrics().horizontalAdvance(text) + 2);
            grid.SetRow(2);
            // The click at y 5 lands on the header and leaves row 2 current, while the click at y
            // 25 selects row 1.
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
            EXPECT_EQ(grid.Row(), 2);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(20, 25));
            EXPECT_EQ(grid.Row(), 1);
        }
        // The window is destroyed on each pass so the next Create builds a fresh one from the same
        // file.
        form.reset();
    }
}

// Grabs the whole viewport for each call and returns the colour of one pixel.
QColor PixelOf(TClickableStringGrid& grid, QPoint point)
{
    const QImage image = grid.viewport()->grab().toImage();
    return QColor(image.pixel(point));
}

// Column 2 is the status column, and its rows are Past, Call & write and Tomorrow. Each mark fills
// x 4 to 9 and y 6 to 11 within the cell, so the pixels at x 3 and x 10 must differ from it.
TEST_F(MainFormTest, StatusMarksArePaintedAtTheirPlace)
{
    WriteSampleData();
    Create();
    ShowAndActivate();
    TClickableStringGrid& grid = *form->AlarmGrid;
    const struct {
        int row;
        QColor mark;
    } cases[] = {{1, QColor(255, 255, 0)}, {2, QColor(255, 0, 0)}, {3, QColor(128, 128, 128)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QRect cell = grid.CellRect(2, c.row);
        EXPECT_EQ(PixelOf(grid, cell.topLeft() + QPoint(4, 6)), c.mark);
        EXPECT_EQ(PixelOf(grid, cell.topLeft() + QPoint(9, 11)), c.mark);
        EXPECT_NE(PixelOf(grid, cell.topLeft() + QPoint(3, 6)), c.mark);
        EXPECT_NE(PixelOf(grid, cell.topLeft() + QPoint(10, 6)), c.mark);
    }
    // The description column has no mark: the row's own colour at the mark's place.
    const QRect description = grid.CellRect(0, 3);
    EXPECT_EQ(PixelOf(grid, description.topLeft() + QPoint(4, 6)), grid.Color());
}

// The data file is removed before closing, so finding three reminders proves that close wrote
// them. The settings file gains the placement section.
TEST_F(MainFormTest, ClosingSavesPlacementAndData)
{
    WriteSampleData();
    Create();
    ShowAndActivate();
    std::filesystem::remove(dir / "Nudgeon.dat");
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(form->Closing());
    EXPECT_EQ(ReadBack().size(), 3u);
    std::ifstream ini(dir / "Nudgeon.INI");
    std::stringstream text;
    text << ini.rdbuf();
    EXPECT_NE(text.str().find("[TMainForm_Placement]"), std::string::npos);
    EXPECT_NE(text.str().find("Bottom="), std::string::npos);
}

// With a directory blocking the save, close is refused, the window stays, and one error is
// reported.
TEST_F(MainFormTest, AFailedSaveAtCloseKeepsTheWindowOpen)
{
    WriteSampleData();
    Create();
    ShowAndActivate();
    // A directory where the data file should be: the save cannot replace it.
    std::filesystem::remove(dir / "Nudgeon.dat");
    std::filesystem::create_directory(dir / "Nudgeon.dat");
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(errors.size(), 1u);
}

// The saved frame is 750 by 440. Its right edge at 850 passes the screen's 800 by 50, so it moves
// left by 50 to x 50, while its top stays at 60.
TEST_F(MainFormTest, SavedPlacementIsRestoredOnTheScreen)
{
    WriteSettings("[TMainForm_Placement]\nLeft=100\nTop=60\nRight=850\nBottom=500\n"
                  "Maximized=0\n");
    Create();
    ShowAndActivate();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_EQ(screen.width(), 800); // the offscreen platform's screen
    // Pulled back left by what passes the screen's right edge, its size kept.
    const QRect frame = form->frameGeometry();
    EXPECT_EQ(frame.width(), 750);
    EXPECT_EQ(frame.height(), 440);
    EXPECT_EQ(frame.left(), 50);
    EXPECT_EQ(frame.top(), 60);
}

// A placement saved on a screen that has since gone (beyond the left or top edge, or far past
// the right) would open the window where no one can see it.
TEST_F(MainFormTest, AWindowSavedOffEveryScreenComesBack)
{
    // Both saved frames measure 600 by 400, one far above and to the left, the other above the top
    // edge. Each must come back inside the available area without changing size.
    for (const char* placement : {"Left=-3000\nTop=-2000\nRight=-2400\nBottom=-1600\n",
                                  "Left=100\nTop=-900\nRight=700\nBottom=-500\n"}) {
        SCOPED_TRACE(placement);
        WriteSettings(std::string("[TMainForm_Placement]\n") + placement + "Maximized=0\n");
        Create();
        ShowAndActivate();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(form->frameGeometry()))
            << form->frameGeometry().x() << "," << form->frameGeometry().y();
        EXPECT_EQ(form->frameGeometry().size(), QSize(600, 400)); // its size kept
        form.reset();
    }
}

// With animation on, the frame starts at 1 and reaches 11 after AnimationFrameCount - 1 advances.
// One more advance wraps it back to 1, at 600 ms per frame.
TEST_F(MainFormTest, TrayIconFollowsTheSettings)
{
    WriteSettings("[Tray]\nUse=1\n[Misc]\nAnimateIcon=1\n");
    Create();
    EXPECT_TRUE(form->TrayIcon->isVisible());
    EXPECT_EQ(form->TrayIcon->Frame(), 1);
    EXPECT_EQ(form->TrayIcon->AnimationInterval(), 600);
    for (int step = 0; step < AnimationFrameCount - 1; ++step)
        form->TrayIcon->AdvanceFrame();
    EXPECT_EQ(form->TrayIcon->Frame(), 11);
    form->TrayIcon->AdvanceFrame();
    EXPECT_EQ(form->TrayIcon->Frame(), 1);
}

TEST_F(MainFormTest, AMinimisedStartGoesIntoTheTray)
{
    WriteSettings("[Tray]\nUse=1\n");
    Create();
    // The window is told a tray exists, so the minimised start hides it into the tray, and a
    // double click brings it back.
    form->SystemTrayAvailable = [] {
        return true;
    };
    form->ShowState = StartupShowState::Minimized;
    ShowAndActivate();
    QApplication::processEvents();
    EXPECT_TRUE(form->InTray());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Timer1->isActive()); // the tick starts all the same

    form->TrayIcon->DoubleClicked();
    EXPECT_FALSE(form->InTray());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainFormTest, WithoutATrayAMinimisedStartStaysMinimised)
{
    WriteSettings("[Tray]\nUse=1\n");
    Create();
    // With no tray available, the same settings leave the window minimised instead of hidden.
    form->SystemTrayAvailable = [] {
        return false;
    };
    form->ShowState = StartupShowState::Minimized;
    ShowAndActivate();
    EXPECT_FALSE(form->InTray());
    EXPECT_TRUE(form->isMinimized());
}

} // namespace
} // namespace nudgeon
