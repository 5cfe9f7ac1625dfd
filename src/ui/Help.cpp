/*
 * Shows help pages, built in as Qt resources, in one shared browser window with contents, back,
 * forward and close buttons. ShowHelpTopic maps a context number to a page through a fixed table,
 * falling back to the contents page. It then creates the window on first use or moves it under the
 * caller's outermost window, and shows the topic there. The window is held through a QPointer, so
 * once it is deleted, with its owner or on close when it has none, the next call builds a fresh
 * one. Its modality follows whatever modal dialog is active at the time.
 */
#include "ui/Help.h"

#include "ui/ScreenFit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <array>

// The pages live in a static library, whose resources are only linked in when asked for.
static void InitHelpPages()
{
    // Registers the help_pages resource so that the qrc:/help/ pages can be found.
    Q_INIT_RESOURCE(help_pages);
}

namespace nudgeon {
namespace {

struct HelpTopic {
    int ContextNumber;
    const char* Page;
};

// Any context number absent from this table opens the contents page.
constexpr std::array<HelpTopic, 5> Topics{{
    {HelpMainWindow, "main.html"},
    {HelpOneTimeEditor, "onetime.html"},
    {HelpRepeatingEditor, "repeating.html"},
    {HelpTimeSetDialog, "timeset.html"},
    {HelpPreferences, "preferences.html"},
}};

constexpr const char* ContentsPage = "index.html";

QUrl PageUrl(const char* page)
{
    return QUrl(QString("qrc:/help/") + QString::fromLatin1(page));
}

class THelpWindow : public QWidget {
public:
    explicit THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window)
    {
        // With an owner the window is deleted along with it; without one it deletes itself when
        // closed.
        if (owner == nullptr)
            setAttribute(Qt::WA_DeleteOnClose);
        setObjectName("HelpWindow");
        setWindowTitle("Nudgeon! Help");
        browser_ = new QTextBrowser(this);
        browser_->setObjectName("HelpBrowser");
        browser_->setOpenExternalLinks(true);

        auto* contents = new QPushButton("&Contents", this);
        contents->setObjectName("HelpContentsButton");
        auto* back = new QPushButton("&Back", this);
        back->setObjectName("HelpBackButton");
        auto* forward = new QPushButton("&Forward", this);
        forward->setObjectName("HelpForwardButton");
        auto* close = new QPushButton("C&lose", this);
        close->setObjectName("HelpCloseButton");
        // Both stay disabled until the browser reports history in that direction.
        back->setEnabled(false);
        forward->setEnabled(false);

        connect(contents, &QPushButton::clicked, this,
                [this] { browser_->setSource(PageUrl(ContentsPage)); });
        connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
        connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
        connect(close, &QPushButton::clicked, this, &QWidget::close);
        // The platform's cancel key, usually Escape, closes the window just as the Close button
        // does.
        new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);

        auto* buttons = new QHBoxLayout;
        for (QPushButton* button : {contents, back, forward})
            buttons->addWidget(button);
        buttons->addStretch(1);
        buttons->addWidget(close);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(browser_, 1);
        resize(DesignSize);
    }

    void ShowTopic(const QUrl& url, QWidget* parent)
    {
        // A window opened from a modal dialog must be modal itself, or the dialog's
        // modality would block it.
        const Qt::WindowModality modality = QApplication::activeModalWidget() != nullptr &&
                                                    QApplication::activeModalWidget() != this
                                                ? Qt::ApplicationModal
                                                : Qt::NonModal;
        // Modality only takes effect on a hidden window, so the window is hidden first and shown
        // again below.
        if (modality != windowModality()) {
            hide();
            setWindowModality(modality);
        }
        // Asking for the topic already shown leaves the browser as it is.
        if (browser_->source() != url)
            browser_->setSource(url);
        // The window is placed only when it opens; a visible window stays where the user put it.
        if (!isVisible()) {
            if (parent != nullptr)
                move(parent->window()->frameGeometry().topLeft() + QPoint(40, 40));
            FitToScreen();
        }
        show();
        raise();
        activateWindow();
    }

private:
    // On a small screen the window shrinks to what is left of it and stays wholly on it.
    void FitToScreen()
    {
        // Falls back to the primary screen while the window has none yet; with no screen at all it
        // keeps its size.
        const QScreen* found = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
        if (found == nullptr)
            return;
        const QRect area = found->availableGeometry();
        // On an available area of 800 by 500, the design size of 640 by 560 becomes 640 wide and
        // 500 high less the frame allowance.
        resize(DesignSize.boundedTo(area.size().shrunkBy(FrameAllowance)));
        KeepOnScreen(*this);
        KeepOnScreenOnceFramed(*this);
    }

    static constexpr QSize DesignSize{640, 560};
    QTextBrowser* browser_ = nullptr;
};

// The QPointer turns null when the window is deleted, which ShowHelpTopic takes as the cue to
// build another.
QPointer<THelpWindow>& TheHelpWindow()
{
    static QPointer<THelpWindow> window;
    return window;
}

// The program's outermost window above the widget, which keeps the help window.
QWidget* OwnerOf(QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    QWidget* root = widget->window();
    // Walks up through parent windows: help asked from a dialog opened by another dialog of the
    // main window resolves to the main window.
    while (root->parentWidget() != nullptr)
        root = root->parentWidget()->window();
    return root;
}

} // namespace

QUrl HelpTopicUrl(int contextNumber)
{
    for (const HelpTopic& topic : Topics)
        if (topic.ContextNumber == contextNumber)
            return PageUrl(topic.Page);
    return PageUrl(ContentsPage);
}

QWidget* HelpWindow()
{
    return TheHelpWindow().data();
}

void ShowHelpTopic(int contextNumber, QWidget* parent)
{
    QPointer<THelpWindow>& window = TheHelpWindow();
    QWidget* owner = OwnerOf(parent);
    // An existing window follows whichever outermost window asked last, keeping the Qt::Window
    // flag so it stays a separate window.
    if (!window.isNull() && owner != nullptr && window->parentWidget() != owner)
        window->setParent(owner, Qt::Window);
    if (window.isNull()) {
        InitHelpPages();
        // Owned by the main window; without one it deletes itself when closed.
        window = new THelpWindow(owner);
    }
    window->ShowTopic(HelpTopicUrl(contextNumber), parent);
}

} // namespace nudgeon
