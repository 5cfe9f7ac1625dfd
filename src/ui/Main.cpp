/*
 * Builds and runs the reminder program's main window: menus wired through a name-to-handler table
 * checked at compile time, toolbars, two reminder lists in a stacked widget switched by a tab bar,
 * and a tray icon. A TickEngine owns the list rows and is driven by a one-second timer, and the
 * form serves it back in two roles, showing changes and loading and saving the data file. Editing
 * commands pause the tick while their dialog is open, change the rows, then save through the
 * engine. Closing saves the placement and the data and may refuse to quit.
 */
#include "ui/Main.h"

#include "controls/ReminderListButtons.h"
#include "controls/ReminderListCells.h"
#include "controls/ReminderListOrder.h"
#include "schedule/AdjustTimeMenu.h"
#include "store/DataFile.h"
#include "store/Formats.h"
#include "store/IniFile.h"
#include "store/MessageBoxes.h"
#include "store/ProgramDir.h"
#include "store/Settings.h"
#include "ui/Editex.h"
#include "ui/Editrep.h"
#include "ui/EditrepSpinEdit.h"
#include "ui/Help.h"
#include "ui/Hints.h"
#include "ui/MainTexts.h"
#include "ui/Pictures.h"
#include "ui/Pref.h"
#include "ui/ScreenFit.h"
#include "ui/SoundFileRules.h"
#include "ui/Splash.h"
#include "ui/TabSet.h"
#include "ui/TimeFields.h"
#include "ui/UserFormats.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <string_view>

namespace nudgeon {
namespace {

// The page the Online menu opens.
const QUrl ProjectWebsite("https://nudgeon.app/");
// Client size in pixels at design time; the constructor adds the menu bar's height to the height.
constexpr int ClientWidth = 599;
constexpr int ClientHeight = 362;
// How long, in milliseconds, a single tray click waits before it counts as a click rather than the
// first half of a double-click.
constexpr int TrayClickDelayMs = 400;
// Milliseconds between frames of the animated tray icon.
constexpr int AnimationIntervalMs = 600;
// How long a restored window waits for the window manager to tell the size of its frame.
constexpr int FrameWaitMs = 1500;
// The private message the first activation posts to go into the tray.
const QEvent::Type GoToTrayEvent = static_cast<QEvent::Type>(QEvent::User + 43);

// The events by which a window learns that the window manager has framed it.
bool IsFrameEvent(QEvent::Type type)
{
    return type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate ||
           type == QEvent::Expose;
}

// The lists show minutes: seconds in a proposed time would only delay the firing unseen.
TDateTime WholeMinute(TDateTime value)
{
    // Drops the seconds and fractions: 9:04:37 becomes 9:04:00 on the same date.
    const TimeParts time = DecodeTime(value);
    return DateOf(value) + EncodeTime(time.hour, time.minute);
}

QFont ProgramFont()
{
    QFont font("Arial");
    font.setPixelSize(11);
    return font;
}

QColor ToQColor(RgbColor color)
{
    return QColor(color.Red, color.Green, color.Blue);
}

// Stops the tick while a command has a dialog or question open, and restarts it however the
// command ends.
class TickPause {
public:
    // Stops the timer on construction and restarts it on destruction, so an early return or an
    // exception still brings the tick back.
    explicit TickPause(QTimer& timer) : timer_(timer) { timer_.stop(); }
    ~TickPause() { timer_.start(); }
    TickPause(const TickPause&) = delete;
    TickPause& operator=(const TickPause&) = delete;

private:
    QTimer& timer_;
};

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Builds a toolbar button from one text entry (object name, caption and hint), with its picture
// beside the text and at least 25 pixels tall.
QToolButton* PictureButton(QWidget* parent, const ControlText& text, ButtonPicture picture)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(text.Name);
    button->setText(text.Caption);
    button->setToolTip(text.Hint);
    button->setIcon(ButtonIcon(picture));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(false);
    button->setMinimumHeight(25);
    return button;
}

} // namespace

TMainForm::TMainForm(Notifier& notification, SoundPlayer& sound, const TPreviousInstance* guard,
                     const std::filesystem::path& programDir, QWidget* parent)
    : QMainWindow(parent), sound_(sound), dataFile_(DataFileIn(programDir)),
      settingsFile_(SettingsFileIn(programDir))
{
    setObjectName("MainForm");
    setWindowTitle(MainFormCaption);
    setWindowIcon(AlarmClockIcon());
    setFont(ProgramFont());
    if (guard != nullptr) {
        justOne_ = new TJustOne(*guard, this);
        connect(justOne_, &TJustOne::ActivateRequested, this, &TMainForm::RestoreFromTray);
    }

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* topBar = new QWidget(central);
    auto* listArea = new QWidget(central);
    auto* bottomBar = new QWidget(central);
    layout->addWidget(topBar);
    layout->addWidget(listArea, 1);
    layout->addWidget(bottomBar);
    setCentralWidget(central);

    CreateMenus();
    CreateTopBar(topBar);
    CreateListArea(listArea);
    CreateBottomBar(bottomBar);
    CreateTray();

    frameWait_ = new QTimer(this);
    frameWait_->setSingleShot(true);
    frameWait_->setInterval(FrameWaitMs);
    connect(frameWait_, &QTimer::timeout, this, &TMainForm::StopWaitingForFrame);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);

    // The engine takes the row stores of both grids, so it must come after CreateListArea; the
    // form is passed twice to serve in both of its roles.
    engine_ = std::make_unique<TickEngine>(TickEngineParts{
        AlarmGrid->Rows(), RepeatingAlarmGrid->Rows(), notification, sound, *this, *this});
    // ClientHeight leaves out the menu bar, so its height is added here.
    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    // Runs last, once every widget, timer and the engine exist.
    FormCreate();
}

TMainForm::~TMainForm() = default;

namespace {

// The command behind each menu item, by the item's name.
struct MenuCommand {
    std::string_view Name;
    void (TMainForm::*Handler)();
};

// Lookup is by name, so the order of this table does not matter.
constexpr std::array<MenuCommand, 7> MenuCommands{{
    {"mnuSetPreferences", &TMainForm::mnuSetPreferencesClick},
    {"mnuDeleteremindersmarkedasdone", &TMainForm::mnuDeleteremindersmarkedasdoneClick},
    {"Deleteremindersmarkedasexpired1", &TMainForm::Deleteremindersmarkedasexpired1Click},
    {"Exit2", &TMainForm::ExitClick},
    {"mnuContents", &TMainForm::mnuContentsClick},
    {"mnuAbout", &TMainForm::mnuAboutClick},
    {"VisitOurInternetWebsite1", &TMainForm::VisitOurInternetWebsite1Click},
}};

constexpr const MenuCommand* CommandOf(std::string_view name)
{
    for (const MenuCommand& command : MenuCommands)
        if (command.Name == name)
            return &command;
    return nullptr;
}

constexpr bool EveryMenuItemHasACommand()
{
    for (const MenuItemText& item : MainMenuItems)
        if (std::string_view(item.Caption).empty() != (CommandOf(item.Name) == nullptr))
            return false;
    return true;
}

// A menu item that does nothing when chosen must not be possible to build.
static_assert(EveryMenuItemHasACommand(), "a menu item lacks its command");

} // namespace

void TMainForm::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(MenuCaptions[0]);
    QMenu* help = menuBar()->addMenu(MenuCaptions[1]);
    QMenu* online = menuBar()->addMenu(MenuCaptions[2]);
    for (QMenu* menu : {file, help, online})
        menu->setToolTipsVisible(true);
    for (const MenuItemText& item : MainMenuItems) {
        // Menu 0 is File, 1 is Help, and any other number goes to Online.
        QMenu* menu = item.Menu == 0 ? file : item.Menu == 1 ? help : online;
        const MenuCommand* command = CommandOf(item.Name);
        if (command == nullptr) {
            menu->addSeparator();
            continue;
        }
        const QString caption = QString::fromUtf8(item.Caption);
        const QString hint = QString::fromUtf8(item.Hint);
        QAction* action = menu->addAction(caption);
        action->setObjectName(item.Name);
        // Without a hint, the tooltip is the caption with its accelerator marks removed, so
        // "E&xit" shows as "Exit".
        action->setToolTip(hint.isEmpty() ? QString(caption).remove('&') : hint);
        action->setStatusTip(hint);
        connect(action, &QAction::triggered, this, command->Handler);
    }
}

void TMainForm::CreateTopBar(QWidget* bar)
{
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(4);
    AddAlarmButton = PictureButton(bar, TopBarButtons[0], ButtonPicture::New);
    EditAlarmButton = PictureButton(bar, TopBarButtons[1], ButtonPicture::Edit);
    DeleteAlarmButton = PictureButton(bar, TopBarButtons[2], ButtonPicture::Delete);
    CloneButton = PictureButton(bar, TopBarButtons[3], ButtonPicture::Clone);
    AdjustTimeButton = PictureButton(bar, TopBarButtons[4], ButtonPicture::AdjustTime);
    for (QToolButton* button :
         {AddAlarmButton, EditAlarmButton, DeleteAlarmButton, CloneButton, AdjustTimeButton})
        layout->addWidget(button);
    layout->addStretch(1);
    TimePanel = new TGraphicPanel(bar);
    TimePanel->setObjectName("TimePanel");
    TimePanel->setFixedSize(72, 25);
    TimePanel->SetBevelOuter(TGraphicPanel::bvNone);
    TimePanel->SetColor(bar->palette().color(QPalette::Window));
    TimePanel->SetFontColor(Qt::black);
    TimePanel->setFont(ProgramFont());
    layout->addWidget(TimePanel);

    connect(AddAlarmButton, &QToolButton::clicked, this, &TMainForm::AddAlarmButtonClick);
    connect(EditAlarmButton, &QToolButton::clicked, this, &TMainForm::EditAlarmButtonClick);
    connect(DeleteAlarmButton, &QToolButton::clicked, this, &TMainForm::DeleteAlarmButtonClick);
    connect(CloneButton, &QToolButton::clicked, this, &TMainForm::CloneButtonClick);
    connect(AdjustTimeButton, &QToolButton::clicked, this, &TMainForm::AdjustTimeButtonClick);

    AdjustItemTimeMenu = new QMenu(this);
    AdjustItemTimeMenu->setObjectName("AdjustItemTimeMenu");
    for (const AdjustMenuItem& item : nudgeon::AdjustItemTimeMenu) {
        if (item.IsSeparator()) {
            AdjustItemTimeMenu->addSeparator();
            continue;
        }
        QAction* action = AdjustItemTimeMenu->addAction(
            QString::fromUtf8(item.Caption.data(), static_cast<qsizetype>(item.Caption.size())));
        action->setObjectName(
            QString::fromUtf8(item.Name.data(), static_cast<qsizetype>(item.Name.size())));
        action->setData(item.Minutes);
        // item is a reference to the menu table's own element rather than a loop copy, so the
        // capture stays valid after the loop.
        connect(action, &QAction::triggered, this, [this, &item] {
            engine_->AdjustTime(item);
            // Only the one-time list is refreshed after an adjustment.
            AlarmGrid->RowsChanged();
        });
    }
    // A right-click on the button opens the same menu that a left click opens in
    // AdjustTimeButtonClick.
    AdjustTimeButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AdjustTimeButton, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) {
                AdjustItemTimeMenu->popup(AdjustTimeButton->mapToGlobal(point));
            });
}

void TMainForm::CreateListArea(QWidget* area)
{
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    Notebook = new QStackedWidget(area);
    Notebook->setObjectName("Notebook");
    AlarmGrid = new TClickableStringGrid(Notebook);
    AlarmGrid->setObjectName("AlarmGrid");
    RepeatingAlarmGrid = new TClickableStringGrid(Notebook);
    RepeatingAlarmGrid->setObjectName("RepeatingAlarmGrid");
    ConfigureGrid(*AlarmGrid, OneTimeHeaders, {345, 137, 115}, taMiddle);
    ConfigureGrid(*RepeatingAlarmGrid, RepeatingHeaders, {212, 110, 55, 81, 110}, taTopJustify);
    // "10 min until 9:00pm" must show whole, in any time format.
    RepeatingAlarmGrid->SetFitToTexts(3);
    Notebook->addWidget(AlarmGrid);
    Notebook->addWidget(RepeatingAlarmGrid);
    layout->addWidget(Notebook, 1);

    auto* bevel = new QFrame(area);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);
    TabSet = new TTabSet(area);
    TabSet->setObjectName("TabSet");
    TabSet->setFont(ProgramFont());
    for (const QString& caption : TabCaptions)
        TabSet->addTab(caption);
    layout->addWidget(TabSet, 0, Qt::AlignLeft);
    // Every tab change goes through TabSetClick, which switches the stack; the stack's own page
    // change then updates the columns and buttons.
    connect(TabSet, &QTabBar::currentChanged, this, [this] { TabSetClick(); });
    connect(Notebook, &QStackedWidget::currentChanged, this, [this] { NotebookPageChanged(); });

    AlarmGrid->OnGetCellFormat = [this](TClickableStringGrid& grid, int col, int row, int,
                                        TFormatOptions& options) {
        // A row with no reminder keeps the text the grid gives it; only its font size is set.
        if (const TReminder* reminder = grid.Rows().Reminder(row)) {
            const CellContent cell = AlarmGridCell(*reminder, col);
            options.Text = QString::fromStdString(cell.Text);
            options.MarkColor = ToQColor(cell.MarkColor);
        }
        // Each cell takes the form's pixel size, so the lists follow the form's font size.
        options.Font.setPixelSize(font().pixelSize());
    };
    RepeatingAlarmGrid->OnGetCellFormat = [this](TClickableStringGrid& grid, int col, int row, int,
                                                 TFormatOptions& options) {
        if (const TReminder* reminder = grid.Rows().Reminder(row)) {
            const CellContent cell = RepeatingAlarmGridCell(*reminder, col);
            options.Text = QString::fromStdString(cell.Text);
            options.MarkColor = ToQColor(cell.MarkColor);
        }
        options.Font.setPixelSize(font().pixelSize());
    };
    const auto headerFormat = [this](TClickableStringGrid&, int, int, int,
                                     TFormatOptions& options) {
        options.Font.setPixelSize(font().pixelSize());
    };
    AlarmGrid->OnGetHeaderCellFormat = headerFormat;
    RepeatingAlarmGrid->OnGetHeaderCellFormat = headerFormat;
}

void TMainForm::ConfigureGrid(TClickableStringGrid& grid, const QStringList& headers,
                              const QList<int>& widths, TVertAlignment alignment)
{
    grid.setFont(ProgramFont());
    grid.SetColCount(static_cast<int>(widths.size()));
    for (int col = 0; col < widths.size(); ++col)
        grid.SetColWidth(col, widths[col]);
    grid.SetHeaderStrings(headers);
    grid.SetAutoAdjustColumn(1);
    grid.SetAlignmentHorz(taLeftJustify);
    grid.SetAlignmentVert(alignment);
    grid.SetHeaderFont(ProgramFont(), Qt::black);
    grid.SetSelectedFont(ProgramFont(), Qt::white);
    grid.SetSelectedColor(palette().color(QPalette::Highlight));
    grid.SetFontColor(Qt::black);
    grid.SetDefaultRowHeight(20);
    grid.SetColumnSizing(true);
    grid.SettingsApplied();
    ConnectGrid(grid);
}

void TMainForm::ConnectGrid(TClickableStringGrid& grid)
{
    connect(&grid, &TClickableStringGrid::DblClick, this, &TMainForm::EditAlarmButtonClick);
    connect(&grid, &TClickableStringGrid::KeyPress, this, [this](QChar key) {
        // Enter (character 13) edits the selected reminder, as a double-click does; Delete asks to
        // delete it.
        if (key == QChar(13))
            EditAlarmButtonClick();
    });
    connect(&grid, &TClickableStringGrid::KeyDown, this, [this](int key) {
        if (key == Qt::Key_Delete)
            DeleteAlarmButtonClick();
    });
}

void TMainForm::CreateBottomBar(QWidget* bar)
{
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 4);
    Minimizebutton = PictureButton(bar, BottomBarButtons[0], ButtonPicture::Minimize);
    Exitbutton = PictureButton(bar, BottomBarButtons[1], ButtonPicture::Exit);
    layout->addWidget(Minimizebutton);
    layout->addStretch(1);
    layout->addWidget(Exitbutton);
    connect(Minimizebutton, &QToolButton::clicked, this, &TMainForm::MinimizebuttonClick);
    // Exit goes through close(), so closeEvent's saving and its possible refusal to quit apply.
    connect(Exitbutton, &QToolButton::clicked, this, &QWidget::close);
}

void TMainForm::CreateTray()
{
    TrayMenu = new QMenu(this);
    TrayMenu->setObjectName("TrayMenu");
    QAction* show = TrayMenu->addAction(TrayMenuCaptions[0]);
    show->setObjectName("mnuShowNudgeon");
    QAction* exit = TrayMenu->addAction(TrayMenuCaptions[1]);
    exit->setObjectName("Exit1");
    connect(show, &QAction::triggered, this, &TMainForm::mnuShowNudgeonClick);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    TrayIcon = new QSystemTrayIcon(AlarmClockIcon(), this);
    TrayIcon->setContextMenu(TrayMenu);
    animationTimer_ = new QTimer(this);
    connect(animationTimer_, &QTimer::timeout, this, &TMainForm::AdvanceTrayFrame);
    // A single click waits to be sure it is not the start of a double-click.
    trayClickTimer_ = new QTimer(this);
    trayClickTimer_->setSingleShot(true);
    trayClickTimer_->setInterval(TrayClickDelayMs);
    connect(trayClickTimer_, &QTimer::timeout, this, &TMainForm::mnuShowNudgeonClick);
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A single or middle click starts the wait; a double-click within it stops the
                // timer in TrayIconDblClick, so the window is restored only once.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
                    trayClickTimer_->start();
                else if (reason == QSystemTrayIcon::DoubleClick)
                    TrayIconDblClick();
            });
}

void TMainForm::FormCreate()
{
    // Settings are read before SetUpTrayIcon and SetHintsEnabled, which use UseTray,
    // AnimateTrayIcon and UseHints; the data reload comes after the formats and settings are set
    // up.
    SetUpProgramFormats();
    firstActivation_ = true;
    // The clock caption is filled at once, so the panel is not blank until the first tick.
    ShowTime(FormatDateTime("hh:mm:ssam/pm", Now()));
    ReadSettings(settingsFile_);
    ProcessMessages();
    SetUpTrayIcon();
    SetHintsEnabled(UseHints);
    // The single-instance guard holds this folder: a new file of a save is no one's any more.
    RemoveAbandonedSaves(dataFile_, std::chrono::seconds(0));
    RemoveAbandonedSaves(settingsFile_, std::chrono::seconds(0));
    // Reload empties both lists and reads the data file, keeping what was read on an error.
    engine_->Reload();
    AlarmGrid->RowsChanged();
    RepeatingAlarmGrid->RowsChanged();
    // Row 0 is the header, so a list holding any reminder selects its first one.
    if (AlarmGrid->RowCount() > 1)
        AlarmGrid->SetRow(1);
    if (RepeatingAlarmGrid->RowCount() > 1)
        RepeatingAlarmGrid->SetRow(1);
    TabSet->setCurrentIndex(0);
    TabSetClick();
    closing_ = false;
}

void TMainForm::FormActivate()
{
    // The body runs once, on the first showing, which event() queues here.
    if (!firstActivation_)
        return;
    firstActivation_ = false;
    AlarmGrid->FitDesignToClient();
    RepeatingAlarmGrid->FitDesignToClient();
    try {
        RestorePlacement(*this, settingsFile_);
    } catch (const std::exception& error) {
        // A placement that cannot be restored is shown as an error, and startup goes on.
        ShowErrorBox(QString::fromStdString(error.what()));
    }
    if (ShowState == StartupShowState::Minimized) {
        // Going into the tray is posted as GoToTrayEvent and handled in event(), after the current
        // handler returns.
        if (UseTray && SystemTrayAvailable())
            QCoreApplication::postEvent(this, new QEvent(GoToTrayEvent));
        else
            showMinimized();
    } else {
        show();
        raise();
    }
    SetButtons();
    // The tick starts only now, after the placement is restored and the window shown or minimized.
    Timer1->start();
}

bool TMainForm::FormCloseQuery()
{
    // Set first, so column adjustments queued by resizes during closing do nothing.
    closing_ = true;
    // The placement is a convenience; failing to keep it must not keep the program open. A
    // settings file that could not be read is left as it is (the user was told at start).
    try {
        if (ProfileReadProblem(settingsFile_).empty())
            nudgeon::SavePlacement(*this, settingsFile_);
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromStdString(error.what()));
    }
    // A data file that could not be read is not saved over; unchanged lists have nothing to keep.
    const bool refused = !SaveRefusal(dataFile_).empty();
    // With an unreadable data file and no edits, the program quits without saving; with edits the
    // save is tried, and as it fails the user is asked whether to quit anyway.
    if (refused && !engine_->HasUnsavedChanges())
        return true;
    try {
        nudgeon::SaveToDisk(dataFile_, AlarmGrid->Rows().Reminders(),
                            RepeatingAlarmGrid->Rows().Reminders());
    } catch (const std::exception& error) {
        // Such a file refuses every save of this run: the user must still be able to quit.
        if (refused)
            return AskConfirm(std::string(error.what()) +
                              "\n\nQuit anyway? The changes made since Nudgeon started will "
                              "be lost.");
        ShowErrorBox(QString::fromStdString(error.what()));
        // Returning false keeps the program open, so the unsaved lists stay in memory.
        return false;
    }
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    Timer1->stop();
    TrayIcon->hide();
    event->accept();
    // Ends the event loop directly, so neither the tray icon nor any other open window keeps the
    // program running.
    QApplication::quit();
}

bool TMainForm::event(QEvent* event)
{
    // The first showing stands for the first activation: a window manager may never
    // activate the window, and the tick must start all the same.
    if (event->type() == QEvent::Show && firstActivation_)
        QMetaObject::invokeMethod(this, &TMainForm::FormActivate, Qt::QueuedConnection);
    // While a wanted rectangle is pending, the first frame event that shows a non-zero frame
    // reapplies it, queued to run after this event.
    if (wantedOuter_ && IsFrameEvent(event->type()) && !FrameMargins().isNull())
        QMetaObject::invokeMethod(this, &TMainForm::ApplyWantedBounds, Qt::QueuedConnection);
    if (event->type() == GoToTrayEvent) {
        HideInTray();
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimizing hides the window in the tray when the tray icon is shown, queued so the state
    // change finishes first.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayIcon->isVisible())
        QMetaObject::invokeMethod(this, &TMainForm::HideInTray, Qt::QueuedConnection);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (closing_)
        return;
    // Once the pending events have run, the lists have their new size too.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (closing_)
                return;
            AlarmGrid->AdjustColumnWidths();
            RepeatingAlarmGrid->AdjustColumnWidths();
        },
        Qt::QueuedConnection);
}

int TMainForm::ShownPage() const
{
    return Notebook->currentIndex();
}

void TMainForm::TabSetClick()
{
    // When the page already matches, as at startup with index 0, the stack emits no
    // currentChanged, so the page update is called directly.
    if (Notebook->currentIndex() != TabSet->currentIndex())
        Notebook->setCurrentIndex(TabSet->currentIndex());
    else
        NotebookPageChanged();
}

void TMainForm::NotebookPageChanged()
{
    Grid(ShownPage() == 0 ? ReminderListId::OneTime : ReminderListId::Repeating)
        .AdjustColumnWidths();
    SetButtons();
}

void TMainForm::SetButtons()
{
    const ButtonStates states =
        SetButtonsStates(ShownPage() == 0 ? ReminderListId::OneTime : ReminderListId::Repeating,
                         AlarmGrid->RowCount(), RepeatingAlarmGrid->RowCount());
    AddAlarmButton->setEnabled(states.AddEnabled);
    EditAlarmButton->setEnabled(states.EditEnabled);
    DeleteAlarmButton->setEnabled(states.DeleteEnabled);
    CloneButton->setVisible(states.CloneVisible);
    CloneButton->setEnabled(states.CloneEnabled);
    AdjustTimeButton->setVisible(states.AdjustTimeVisible);
    AdjustTimeButton->setEnabled(states.AdjustTimeEnabled);
    if (states.FixAlarmGridHeader)
        AlarmGrid->SetFixedRows(1);
    if (states.FixRepeatingAlarmGridHeader)
        RepeatingAlarmGrid->SetFixedRows(1);
}

void TMainForm::MoveGridRowToCorrectDateTimeSlot(int aRow, bool select)
{
    // Calls the free function of the same name, not this method, to move the row among the rows by
    // its time, then refreshes the list.
    nudgeon::MoveGridRowToCorrectDateTimeSlot(AlarmGrid->Rows(), aRow, select);
    AlarmGrid->RowsChanged();
}

void TMainForm::RunCommand(const std::function<void()>& command)
{
    // Any std::exception from a command is shown in the error box instead of reaching the event
    // loop.
    try {
        command();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromStdString(error.what()));
    }
}

void TMainForm::AddAlarmButtonClick()
{
    RunCommand([this] {
        if (ShownPage() == 0)
            AddNormal();
        else
            AddRepeating();
        SetButtons();
    });
}

void TMainForm::EditAlarmButtonClick()
{
    RunCommand([this] {
        if (ShownPage() == 0)
            EditNormal();
        else
            EditRepeating();
        SetButtons();
    });
}

void TMainForm::AddNormal()
{
    // The tick stays stopped until this function returns, by whatever path.
    TickPause pause(*Timer1);
    TEditAlarmExact editor(this, Preview);
    CenterForm(editor, this);
    editor.SoundFile = KeptSoundFile(DefaultWaveFile);
    // Five minutes from now, on tomorrow's date when that passes midnight.
    const TDateTime proposed = WholeMinute(AddMinutes(5, Now()));
    // The time field is filled in the system's time format, and the program's formats are back in
    // force afterwards.
    UseSystemFormats();
    editor.TimeEdit->setText(FromUtf8(FormatDateTime("t", TimeOf(proposed))));
    UseProgramFormats();
    editor.SetCalendarDate(DateOf(proposed));
    editor.EventType = DefaultEventType;
    // Only a result of 1 adds the reminder; any other result leaves the list unchanged.
    if (ExecDialog(editor) != 1)
        return;
    const int row = AlarmGrid->AddRow();
    AlarmGrid->Rows().SetReminder(row,
                                  TReminder::CreateOneTime(rkOneTime, editor.AlarmTime,
                                                           editor.Descript->text().toStdString(),
                                                           editor.SoundFile, editor.EventType));
    // The status is computed before the row is moved into place by its time and selected.
    AlarmGrid->Rows().Reminder(row)->UpdateStatus();
    MoveGridRowToCorrectDateTimeSlot(row, true);
    SaveData();
}

void TMainForm::EditNormal()
{
    const int row = AlarmGrid->Row();
    // Row 0 is the header, so no selection, or a row with no reminder, means there is nothing to
    // edit.
    TReminder* reminder = row >= 1 ? AlarmGrid->Rows().Reminder(row) : nullptr;
    if (reminder == nullptr)
        return;
    TickPause pause(*Timer1);
    TEditAlarmExact editor(this, Preview);
    CenterForm(editor, this);
    editor.SoundFile = reminder->SoundFile;
    UseSystemFormats();
    std::string time = FormatDateTime("t", reminder->AlarmTimeOfDay());
    // An empty formatted time is replaced by the current time.
    if (time.empty())
        time = FormatDateTime("t", CurrentTime());
    editor.TimeEdit->setText(FromUtf8(time));
    UseProgramFormats();
    // A date the calendar will not take falls back to today.
    if (!editor.SetCalendarDate(reminder->AlarmDate()))
        editor.SetCalendarDate(Today());
    editor.EventType = reminder->EventType;
    editor.Descript->setText(FromUtf8(reminder->Description));
    if (ExecDialog(editor) != 1)
        return;
    reminder->SoundFile = editor.SoundFile;
    reminder->AlarmTime = editor.AlarmTime;
    reminder->EventType = editor.EventType;
    reminder->Description = editor.Descript->text().toStdString();
    // Reset to pending so UpdateStatus judges the new time afresh, rather than keeping a status
    // such as Done.
    reminder->Status = rsPending;
    reminder->UpdateStatus();
    MoveGridRowToCorrectDateTimeSlot(row, true);
    AlarmGrid->RepaintNow();
    SaveData();
}

namespace {

std::unique_ptr<TReminder> RepeatingReminderFrom(const TEditAlarmRepeating& editor)
{
    const std::int32_t repeatEvery =
        editor.OncePerDayCheck->isChecked() ? 0 : editor.RepeatEverySpinner->Value();
    return TReminder::CreateRepeating(rkRepeating, editor.StartTime, editor.UntilTime->isChecked(),
                                      editor.EndTime, editor.DaysSpec, repeatEvery,
                                      editor.Descript->text().toStdString(), editor.SoundFile,
                                      editor.EventType);
}

} // namespace

void TMainForm::AddRepeating()
{
    TickPause pause(*Timer1);
    TEditAlarmRepeating editor(this, Preview);
    CenterForm(editor, this);
    editor.SoundFile = KeptSoundFile(DefaultWaveFile);
    const TDateTime start = WholeMinute(CurrentTime());
    editor.TimeEdit->setText(FromUtf8(UserTimeText(start)));
    // The until time is proposed an hour after the start, in whole minutes.
    editor.UntilTimeEdit->setText(FromUtf8(UserTimeText(AddMinutes(60, start))));
    editor.DaysSpec = "12345";
    editor.EventType = DefaultEventType;
    if (ExecDialog(editor) != 1)
        return;
    const int row = RepeatingAlarmGrid->AddRow();
    RepeatingAlarmGrid->Rows().SetReminder(row, RepeatingReminderFrom(editor));
    RepeatingAlarmGrid->Rows().Reminder(row)->UpdateNextOccurrence();
    RepeatingAlarmGrid->RowsChanged();
    SaveData();
}

void TMainForm::EditRepeating()
{
    const int row = RepeatingAlarmGrid->Row();
    const TReminder* reminder = row >= 1 ? RepeatingAlarmGrid->Rows().Reminder(row) : nullptr;
    if (reminder == nullptr)
        return;
    TickPause pause(*Timer1);
    TEditAlarmRepeating editor(this, Preview);
    CenterForm(editor, this);
    editor.SoundFile = reminder->SoundFile;
    // The times go in first: choosing a radio button checks the start time.
    std::string start = UserTimeText(reminder->StartTime);
    std::string end = UserTimeText(reminder->EndTime);
    editor.TimeEdit->setText(FromUtf8(start.empty() ? UserTimeText(CurrentTime()) : start));
    editor.UntilTimeEdit->setText(FromUtf8(end.empty() ? UserTimeText(CurrentTime()) : end));
    editor.DaysSpec = reminder->DaysSpec;
    editor.EventType = reminder->EventType;
    editor.Descript->setText(FromUtf8(reminder->Description));
    // An interval of 0 means once per day; any other value sets the spinner.
    if (reminder->RepeatEvery == 0) {
        editor.OncePerDayCheck->setChecked(true);
    } else {
        editor.RepeatEveryCheck->setChecked(true);
        editor.RepeatEverySpinner->SetValue(reminder->RepeatEvery);
    }
    if (reminder->HasUntil)
        editor.UntilTime->setChecked(true);
    else
        editor.ForRemainderOfDay->setChecked(true);
    if (ExecDialog(editor) != 1)
        return;
    // A new reminder in the same row: its status and next firing start afresh.
    RepeatingAlarmGrid->Rows().SetReminder(row, RepeatingReminderFrom(editor));
    RepeatingAlarmGrid->Rows().Reminder(row)->UpdateNextOccurrence();
    RepeatingAlarmGrid->RepaintNow();
    SaveData();
}

void TMainForm::mnuSetPreferencesClick()
{
    RunCommand([this] {
        TickPause pause(*Timer1);
        // The passed callback reapplies the tray icon settings.
        RunPreferencesDialog({this, settingsFile_, Preview, SystemTrayAvailable(), [this] {
                                  SetUpTrayIcon();
                              }});
    });
}

void TMainForm::mnuAboutClick()
{
    TickPause pause(*Timer1);
    TSplashform box(this);
    CenterForm(box, this);
    ExecDialog(box);
}

void TMainForm::mnuContentsClick()
{
    ShowHelpTopic(HelpMainWindow, this);
}

void TMainForm::VisitOurInternetWebsite1Click()
{
    QDesktopServices::openUrl(ProjectWebsite);
}

void TMainForm::DeleteAlarmButtonClick()
{
    // The tick is stopped while the question is open and restarted at the end, whether or not the
    // row was deleted.
    Timer1->stop();
    TClickableStringGrid& grid =
        Grid(ShownPage() == 0 ? ReminderListId::OneTime : ReminderListId::Repeating);
    // Row 0 is the header, so without a selected reminder nothing is asked.
    if (grid.Row() >= 1 && AskConfirm("Delete this reminder?")) {
        grid.DeleteRow(grid.Row());
        SaveData();
    }
    SetButtons();
    Timer1->start();
}

void TMainForm::CloneButtonClick()
{
    // Cloning works on the one-time list only; the copy is moved into place by its time and
    // selected.
    const int current = AlarmGrid->Row();
    const TReminder* source = current >= 1 ? AlarmGrid->Rows().Reminder(current) : nullptr;
    if (source == nullptr)
        return;
    const int row = AlarmGrid->AddRow();
    AlarmGrid->Rows().SetReminder(row, source->Clone());
    MoveGridRowToCorrectDateTimeSlot(row, true);
    SaveData();
}

void TMainForm::AdjustTimeButtonClick()
{
    // Opens at the button's bottom-left corner, just below it.
    AdjustItemTimeMenu->popup(AdjustTimeButton->mapToGlobal(QPoint(0, AdjustTimeButton->height())));
}

void TMainForm::mnuDeleteremindersmarkedasdoneClick()
{
    if (AskConfirm("Delete all reminders which are marked as Done?"))
        DeleteAllWithStatus(rsDone, "Done");
}

void TMainForm::Deleteremindersmarkedasexpired1Click()
{
    if (AskConfirm("Delete all reminders which are marked as Expired?"))
        DeleteAllWithStatus(rsExpired, "Expired");
}

// The purges change only the list in memory; the next save takes them to the file.
void TMainForm::DeleteAllWithStatus(TReminderStatus status, const std::string& word)
{
    // Only the one-time list is purged, and a list holding nothing but its header returns without
    // a message.
    if (AlarmGrid->RowCount() <= 1)
        return;
    int count = 0;
    // Walks from the last row upward, so a deletion never shifts a row that is still to be
    // checked.
    for (int row = AlarmGrid->RowCount() - 1; row >= 1; --row) {
        const TReminder* reminder = AlarmGrid->Rows().Reminder(row);
        if (reminder != nullptr && reminder->Status == status) {
            AlarmGrid->DeleteRow(row);
            ++count;
        }
    }
    // For example, "Deleted 3 reminders marked Done".
    ShowInfo(count == 0 ? std::string("No reminders deleted")
                        : "Deleted " + std::to_string(count) + " reminders marked " + word);
}

void TMainForm::ExitClick()
{
    close();
}

void TMainForm::MinimizebuttonClick()
{
    showMinimized();
}

void TMainForm::mnuShowNudgeonClick()
{
    RestoreFromTray();
}

void TMainForm::TrayIconDblClick()
{
    // Cancels the pending single-click restore, so the window is restored only once.
    trayClickTimer_->stop();
    RestoreFromTray();
}

void TMainForm::SetUpTrayIcon()
{
    TrayIcon->setVisible(UseTray);
    if (AnimateTrayIcon) {
        LoadAndAnimateIcons();
        // Animation starts at frame 1; frame 0 is the still icon used when animation is off.
        trayFrame_ = 1;
        animationTimer_->start();
    } else {
        animationTimer_->stop();
        trayFrame_ = 0;
    }
    TrayIcon->setIcon(AlarmClockIcon(trayFrame_));
}

void TMainForm::LoadAndAnimateIcons()
{
    animationTimer_->setInterval(AnimationIntervalMs);
}

void TMainForm::AdvanceTrayFrame()
{
    // Cycles through 1 to AnimationFrameCount: with 4 frames, 4 % 4 + 1 = 1 and 3 % 4 + 1 = 4, so
    // frame 0 never shows while animating.
    trayFrame_ = trayFrame_ % AnimationFrameCount + 1;
    if (TrayIcon->isVisible())
        TrayIcon->setIcon(AlarmClockIcon(trayFrame_));
}

void TMainForm::HideInTray()
{
    // Without a visible icon or a tray to hold it, the window is not hidden, since it would have
    // no way back.
    if (!TrayIcon->isVisible() || !SystemTrayAvailable())
        return;
    inTray_ = true;
    hide();
}

void TMainForm::RestoreFromTray()
{
    // A window already in view is only raised; one that is in the tray, minimized or hidden is
    // first restored to its normal state.
    const bool wasAway = inTray_ || isMinimized() || !isVisible();
    inTray_ = false;
    if (!wasAway) {
        raise();
        activateWindow();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

void TMainForm::Timer1Timer()
{
    // An error must not cross the event loop; the engine has restarted the timer already.
    try {
        engine_->Timer1Timer();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromStdString(error.what()));
    }
}

void TMainForm::SaveData()
{
    // The commands save on the tick's path: a failure is shown, and the change stays pending
    // and is saved again at the next scan.
    engine_->SaveChanges();
}

void TMainForm::ShowErrorBox(const QString& message)
{
    if (ErrorBox)
        ErrorBox(message);
    else
        QMessageBox::critical(this, MainFormCaption, message);
}

int TMainForm::AnimationInterval() const
{
    // Gives 0 when the icon is not animating.
    return animationTimer_->isActive() ? animationTimer_->interval() : 0;
}

TClickableStringGrid& TMainForm::Grid(ReminderListId list)
{
    return list == ReminderListId::OneTime ? *AlarmGrid : *RepeatingAlarmGrid;
}

void TMainForm::ShowTime(const std::string& text)
{
    TimePanel->SetCaption(QString::fromStdString(text));
}

void TMainForm::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TMainForm::RepaintList(ReminderListId list)
{
    Grid(list).RepaintNow();
}

void TMainForm::EnableTimer(bool enabled)
{
    if (enabled)
        Timer1->start();
    else
        Timer1->stop();
}

void TMainForm::ShowError(const std::string& message)
{
    ShowErrorBox(QString::fromStdString(message));
}

void TMainForm::LoadFromDisk(ReminderList& oneTime, ReminderList& repeating)
{
    TDateTime lastDate = 0;
    const DataFileLoad load = LoadDataFile(dataFile_, oneTime, repeating, lastDate);
    // Each problem is told once, not again at every reload of the day.
    const std::string message = LoadProblemMessage(dataFile_, load);
    // Each distinct message is told once; an empty message clears what was told, so a problem that
    // comes back later is told again.
    if (!message.empty() && message != loadProblemTold_)
        ShowInfo(message);
    loadProblemTold_ = message;
    // The problem is reported first, then the load error is rethrown to the caller.
    if (load.error)
        std::rethrow_exception(load.error);
}

void TMainForm::SaveToDisk(const ReminderList& oneTime, const ReminderList& repeating)
{
    nudgeon::SaveToDisk(dataFile_, oneTime, repeating);
}

// The placement is the outer rectangle of the window, frame included.
QMargins TMainForm::FrameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // The frame's thickness on each side: a frame at (100, 70) around a client at (108, 100) gives
    // left 8 and top 30.
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

TRect TMainForm::NormalRect() const
{
    // Until the window manager has framed the window, the rectangle asked for is the one in
    // force: counting the frame in later would grow the window at every start.
    if (wantedOuter_)
        return {wantedOuter_->left(), wantedOuter_->top(),
                wantedOuter_->left() + wantedOuter_->width(),
                wantedOuter_->top() + wantedOuter_->height()};
    // When maximized or minimized, it is the restored rectangle that is kept.
    const QRect client = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    const QRect outer = client.marginsAdded(FrameMargins());
    // Right and bottom are left + width and top + height, one past the last pixel, not
    // QRect::right().
    return {outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()};
}

void TMainForm::SetBounds(const TBounds& bounds)
{
    QRect outer(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A window saved on a screen that is gone would open where no one can see it.
    if (!OnSomeScreen(outer)) {
        const QRect area = screen->availableGeometry();
        outer.setSize(outer.size().boundedTo(area.size()));
        outer.moveCenter(area.center());
    }
    wantedOuter_ = outer;
    // Applied at once with whatever frame is known; if the frame is still unknown, the wait runs
    // until a frame event or FrameWaitMs.
    ApplyWantedBounds();
    if (wantedOuter_)
        frameWait_->start();
}

// Places the frame at the wanted corner and sizes the client to fill the rest. Done again
// once the window manager has told the frame's size; until then the rectangle stays wanted.
void TMainForm::ApplyWantedBounds()
{
    if (!wantedOuter_)
        return;
    const QMargins margins = FrameMargins();
    const QRect outer = *wantedOuter_;
    // The client is the outer rectangle minus the frame, moved in by its left and top: outer (100,
    // 50, 600, 400) with margins 8, 30, 8, 8 gives client (108, 80, 584, 362).
    setGeometry(QRect(outer.topLeft(), outer.size().shrunkBy(margins))
                    .translated(margins.left(), margins.top()));
    // Zero margins mean the frame is not known yet, so the rectangle stays wanted for the next
    // frame event.
    if (!margins.isNull())
        wantedOuter_.reset();
}

void TMainForm::StopWaitingForFrame()
{
    frameWait_->stop();
    ApplyWantedBounds();
    // No frame came: the window has none, and its rectangle is the wanted one.
    wantedOuter_.reset();
}

bool TMainForm::OnSomeScreen(const QRect& outer) const
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect visible = screen->availableGeometry().intersected(outer);
        // A rectangle counts as on a screen only if at least MinVisibleEdge pixels of both its
        // width and its height show on one screen.
        if (visible.width() >= MinVisibleEdge && visible.height() >= MinVisibleEdge)
            return true;
    }
    return false;
}

void TMainForm::Center()
{
    CenterForm(*this, this);
}

TScreenSize TMainForm::ScreenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return {screen->geometry().width(), screen->geometry().height()};
}

int TMainForm::PixelsPerInch() const
{
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
}

void CenterForm(QWidget& window, const QWidget* mainWindow)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const TScreenSize screenSize{screen->geometry().width(), screen->geometry().height()};
    TBounds main;
    bool maximized = false;
    if (mainWindow != nullptr) {
        const QRect frame = mainWindow->frameGeometry();
        main = {frame.left(), frame.top(), frame.width(), frame.height()};
        maximized = mainWindow->isMaximized();
    }
    // The position rule tells the main window from dialogs by this class name.
    const std::string className = &window == mainWindow ? "TMainForm" : "TDialog";
    const QSize size = OuterSizeOf(window);
    const TPoint corner =
        CenterFormPosition(className, size.width(), size.height(), main, maximized, screenSize);
    window.move(corner.X, corner.Y);
    // Over a main window near the screen's edge the dialog would hang off the screen.
    if (&window != mainWindow) {
        // Kept on the screen now, and again once the window manager has framed the dialog.
        KeepOnScreen(window);
        KeepOnScreenOnceFramed(window);
    }
}

} // namespace nudgeon
