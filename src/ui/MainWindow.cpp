// The main window: its construction, menus, bars and lists.
#include "ui/MainWindow.h"

#include "lists/ReminderListCells.h"
#include "schedule/AdjustTimeMenu.h"
#include "store/MessageBoxes.h"
#include "store/ProgramDir.h"
#include "ui/AboutBox.h"
#include "ui/Help.h"
#include "ui/MainWindowTexts.h"
#include "ui/OneTimeEditor.h"
#include "ui/Pictures.h"
#include "ui/RepeatingEditor.h"
#include "ui/ScreenFit.h"
#include "ui/TabSet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <string_view>
#include <utility>

namespace nudgeon {
namespace {

constexpr int ClientWidth = 599;
constexpr int ClientHeight = 362;
// How long a restored window waits for the window manager to tell the size of its frame.
constexpr int FrameWaitMs = 1500;

// Uses a pixel size rather than a point size, so the text keeps the same height in pixels on any
// screen DPI. Every grid, the tab set and the time panel reuse this font.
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

// Builds a tool button that shows its icon beside its caption. Its name, caption and hint all come
// from one ControlText. The 25-pixel minimum height matches the fixed height of TimePanel on the
// same top bar. The parent widget owns the button.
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
    : QMainWindow(parent), sound_(sound),
      dataStore_(DataFileIn(programDir), [](const std::string& problem) { ShowInfo(problem); }),
      settingsFile_(SettingsFileIn(programDir))
{
    setObjectName("MainForm");
    setWindowTitle(MainFormCaption);
    setWindowIcon(AlarmClockIcon());
    setFont(ProgramFont());
    // A null guard means no link to other instances. Otherwise another instance's request to
    // activate brings this window back from the tray.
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
    // Only the list area has a stretch factor, so it takes all extra height while the two bars
    // keep their hinted heights.
    layout->addWidget(listArea, 1);
    layout->addWidget(bottomBar);
    setCentralWidget(central);

    CreateMenus();
    CreateTopBar(topBar);
    CreateListArea(listArea);
    CreateBottomBar(bottomBar);
    CreateTray();

    // Single shot: StopWaitingForFrame runs once, 1500 ms after the timer is started.
    frameWait_ = new QTimer(this);
    frameWait_->setSingleShot(true);
    frameWait_->setInterval(FrameWaitMs);
    connect(frameWait_, &QTimer::timeout, this, &TMainForm::StopWaitingForFrame);

    // Ticks once a second into Timer1Timer. This constructor sets only its interval and does not
    // start it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);

    engine_ = std::make_unique<TickEngine>(TickEngineParts{
        AlarmGrid->Rows(), RepeatingAlarmGrid->Rows(), notification, sound, dataStore_, *this});
    // The commands share the same two row lists and the engine, so they must be built after the
    // engine.
    commands_ =
        std::make_unique<ReminderCommands>(AlarmGrid->Rows(), RepeatingAlarmGrid->Rows(), *engine_);
    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    WatchForSleep();
    ServeScripts();
    FormCreate();
}

TMainForm::~TMainForm() = default;

namespace {

// The command behind each menu item, by the item's name.
struct MenuCommand {
    // Must equal the Name of an entry in MainMenuItems for CommandOf to find it.
    std::string_view Name;
    // A pointer to a parameterless TMainForm member. CreateMenus connects it straight to the
    // action's triggered signal.
    void (TMainForm::*Handler)();
};

constexpr std::array<MenuCommand, 11> MenuCommands{{
    {"mnuSetPreferences", &TMainForm::mnuSetPreferencesClick},
    {"mnuDeleteremindersmarkedasdone", &TMainForm::mnuDeleteremindersmarkedasdoneClick},
    {"Deleteremindersmarkedasexpired1", &TMainForm::Deleteremindersmarkedasexpired1Click},
    {"mnuImportCalendar", &TMainForm::mnuImportCalendarClick},
    {"mnuExportCalendar", &TMainForm::mnuExportCalendarClick},
    {"mnuSync", &TMainForm::mnuSyncClick},
    {"mnuSyncNow", &TMainForm::mnuSyncNowClick},
    {"Exit2", &TMainForm::ExitClick},
    {"mnuContents", &TMainForm::mnuContentsClick},
    {"mnuAbout", &TMainForm::mnuAboutClick},
    {"VisitOurInternetWebsite1", &TMainForm::VisitOurInternetWebsite1Click},
}};

// A linear search that returns null when no entry has the name. It is constexpr so that the
// static_assert below can call it at compile time.
constexpr const MenuCommand* CommandOf(std::string_view name)
{
    for (const MenuCommand& command : MenuCommands)
        if (command.Name == name)
            return &command;
    return nullptr;
}

// Requires that an empty caption and a missing command go together. An item with a caption but no
// command fails the check. So does an item with a command but an empty caption. Items that pass
// with neither become separators in CreateMenus.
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
        // Menu 0 goes to File and 1 goes to Help. Any other value lands in the third menu.
        QMenu* menu = item.Menu == 0 ? file : item.Menu == 1 ? help : online;
        const MenuCommand* command = CommandOf(item.Name);
        // Thanks to the static_assert, only items with an empty caption reach this branch.
        if (command == nullptr) {
            menu->addSeparator();
            continue;
        }
        const QString caption = QString::fromUtf8(item.Caption);
        const QString hint = QString::fromUtf8(item.Hint);
        QAction* action = menu->addAction(caption);
        action->setObjectName(item.Name);
        // Without a hint, the tooltip is the caption with its accelerator marks stripped, so
        // "E&xit" shows as "Exit". The status tip stays as the hint, even when it is empty.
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
    // The stretch pushes TimePanel to the right edge, after the five buttons.
    layout->addStretch(1);
    TimePanel = new TGraphicPanel(bar);
    TimePanel->setObjectName("TimePanel");
    TimePanel->setFixedSize(72, 25);
    TimePanel->SetBevelOuter(TGraphicPanel::bvNone);
    // No bevel and the bar's own window colour let the time panel blend into the bar.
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
    // The member AdjustItemTimeMenu hides the table of the same name, so the namespace qualifier
    // is needed to reach the table.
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
        // Hands the chosen table entry to the engine, then refreshes only the one-time grid.
        connect(action, &QAction::triggered, this, [this, &item] {
            engine_->AdjustTime(item);
            AlarmGrid->RowsChanged();
        });
    }
    // A right-click on the button pops up the adjust menu at the click point, mapped to screen
    // coordinates. A left-click still goes to AdjustTimeButtonClick.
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
    // The number of widths sets the column count: three columns summing to 597 pixels here, and
    // five summing to 568 below. One-time rows are centred vertically, and repeating rows are
    // aligned to the top.
    ConfigureGrid(*AlarmGrid, OneTimeHeaders, {345, 137, 115}, taMiddle);
    ConfigureGrid(*RepeatingAlarmGrid, RepeatingHeaders, {212, 110, 55, 81, 110}, taTopJustify);
    // "10 min until 9:00pm" must show whole, in any time format.
    RepeatingAlarmGrid->SetFitToTexts(3);
    // The order of addition fixes the pages: index 0 is the one-time grid and index 1 is the
    // repeating grid.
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
    // Both handlers ignore the new index and read the current state themselves.
    connect(TabSet, &QTabBar::currentChanged, this, [this] { TabSetClick(); });
    connect(Notebook, &QStackedWidget::currentChanged, this, [this] { NotebookPageChanged(); });

    AlarmGrid->OnGetCellFormat = [this](TClickableStringGrid& grid, int col, int row, int,
                                        TFormatOptions& options) {
        // std::as_const selects the const Rows() overload. Rows with no reminder get no text or
        // mark colour, only the font size below.
        if (const TReminder* reminder = std::as_const(grid).Rows().Reminder(row)) {
            const CellContent cell = AlarmGridCell(*reminder, col);
            options.Text = QString::fromStdString(cell.Text);
            options.MarkColor = ToQColor(cell.MarkColor);
        }
        // Runs for every cell, filled or not, so every cell text follows the form's pixel size.
        options.Font.setPixelSize(font().pixelSize());
    };
    RepeatingAlarmGrid->OnGetCellFormat = [this](TClickableStringGrid& grid, int col, int row, int,
                                                 TFormatOptions& options) {
        if (const TReminder* reminder = std::as_const(grid).Rows().Reminder(row)) {
            const CellContent cell = RepeatingAlarmGridCell(*reminder, col);
            options.Text = QString::fromStdString(cell.Text);
            options.MarkColor = ToQColor(cell.MarkColor);
        }
        options.Font.setPixelSize(font().pixelSize());
    };
    // Header cells take only the font size; their text comes from SetHeaderStrings.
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
    // Column count equals the number of widths, so the headers list should give one caption per
    // width.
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
    // Called once every setting above is in place. ConnectGrid follows, so both grids share the
    // same edit and delete handlers.
    grid.SettingsApplied();
    ConnectGrid(grid);
}

void TMainForm::ConnectGrid(TClickableStringGrid& grid)
{
    connect(&grid, &TClickableStringGrid::DblClick, this, &TMainForm::EditAlarmButtonClick);
    connect(&grid, &TClickableStringGrid::KeyPress, this, [this](QChar key) {
        // Character 13 is carriage return, so Enter edits like a double-click does.
        if (key == QChar(13))
            EditAlarmButtonClick();
    });
    connect(&grid, &TClickableStringGrid::KeyDown, this, [this](int key) {
        // Compares the key code, not the character, so the Delete key works even though it
        // produces no character.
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
    // Shown while the last sync failed; its hint says why.
    SyncStatus = new QLabel("Sync failed", bar);
    SyncStatus->setObjectName("SyncStatus");
    SyncStatus->setStyleSheet("color: #b00000;");
    SyncStatus->hide();
    layout->addWidget(SyncStatus);
    layout->addWidget(Exitbutton);
    connect(Minimizebutton, &QToolButton::clicked, this, &TMainForm::MinimizebuttonClick);
    // The Exit button goes through QWidget::close. The menu's Exit2 item calls ExitClick instead.
    connect(Exitbutton, &QToolButton::clicked, this, &QWidget::close);
}

} // namespace nudgeon
