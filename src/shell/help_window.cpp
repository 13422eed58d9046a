#include "shell/help_window.h"

#include "shell/help_hover_label.h"
#include "shell/help_pictures.h"
#include "util/operator.h"
#include "widgets/gradient.h"
#include "widgets/lum_color_panel.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace analyzer {

namespace {

constexpr ColorValue WindowColor = 0xF4D0D1;
constexpr ColorValue PanelColor = clYellow;
constexpr int Margin = 8;
constexpr int ListColumnWidth = 214; // the list's frame and the pictures below it
constexpr int PictureHeight = 150;
constexpr int CloseWidth = 104;
constexpr int CloseHeight = 26;
constexpr int StatusPanelWidth = 100;

// The text area's design font: Arial 16 pixels (12 points), green, made bold at creation.
HelpTextStyle DesignTextStyle() {
    return HelpTextStyle{QStringLiteral("Arial"), clGreen, 12, true};
}

// Font sizes are points as on the original 96-dpi screens; the pixel size keeps the design.
int PixelsOfPoints(int points) {
    // 12 points become 12 * 96 / 72 = 16 pixels, and 10 points become 13.33, rounded to 13.
    return int(std::lround(points * 96.0 / 72.0));
}

QFrame* makeBevel(const char* name, QWidget* parent) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

} // namespace

// The window gets no Qt parent, so whoever creates it must also destroy it; centreOn serves for
// placing it. FormCreate needs the controls and therefore runs second.
THelpF::THelpF(Operator& op, const QString& indexPath, QWidget* centreOn)
    : QWidget(nullptr, Qt::Window), op_(op), indexPath_(indexPath),
      helpDir_(QFileInfo(indexPath).absolutePath()), centreOn_(centreOn) {
    CreateControls();
    FormCreate();
}

THelpF::~THelpF() = default;

void THelpF::CreateControls() {
    setObjectName(QStringLiteral("HelpF"));
    resize(791, 577);
    setMinimumSize(480, 400);
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, ToQColor(WindowColor));
    setPalette(windowPalette);
    setMouseTracking(true);

    Bevel1 = makeBevel("Bevel1", this);
    Bevel2 = makeBevel("Bevel2", this);
    Bevel3 = makeBevel("Bevel3", this);
    Bevel4 = makeBevel("Bevel4", this);
    Bevel2->setMouseTracking(true);
    Bevel2->installEventFilter(this);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPixelSize(11);
    ListBox1->setFont(listFont);
    QPalette listPalette = ListBox1->palette();
    listPalette.setColor(QPalette::Text, Qt::black);
    ListBox1->setPalette(listPalette);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->viewport()->setMouseTracking(true);
    ListBox1->viewport()->installEventFilter(this);
    ListBox1->installEventFilter(this);
    connect(ListBox1, &QListWidget::clicked, this, [this] { ListBox1Click(); });
    // The keyboard walks the list as the mouse does.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] {
        if (!selectingQuietly_) {
            ShowSelectedRow();
        }
    });

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);
    Memo1->viewport()->setMouseTracking(true);
    Memo1->viewport()->installEventFilter(this);

    Image1 = new QLabel(Bevel3);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image2 = new QLabel(Bevel4);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignCenter);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    for (size_t i = 0; i < statusPanels_.size(); ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(StatusPanelWidth);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(panel);
        statusPanels_[i] = panel;
    }

    LumColorPanel1 = new TLumColorPanel(this);
    LumColorPanel1->setObjectName(QStringLiteral("LumColorPanel1"));
    LumColorPanel1->setPanelMode(pmButton);
    LumColorPanel1->setText(QStringLiteral("Закрыть"));
    connect(LumColorPanel1, &TLumColorPanel::clicked, this, &THelpF::LumColorPanel1Click);
    // Esc closes it, as it closes the program's other windows.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &THelpF::LumColorPanel1Click);

    // Part of the design, never shown.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, ToQColor(PanelColor));
    Panel1->setPalette(panelPalette);
    Panel1->hide();

    FrameHelpF = new TFrameHelpF(this);
    connect(FrameHelpF, &TFrameHelpF::clicked, this, &THelpF::FrameHelpFBevel1MouseDown);
    FrameHelpF->hide();

    SetPictureSelector(QStringLiteral("NC"));
}

void THelpF::FormCreate() {
    const QString helpName = QFileInfo(indexPath_).completeBaseName();
    setWindowTitle(QStringLiteral("Справка ") + helpName);
    // The designed font, made bold; it stays the default even when the index cannot be read.
    defaultStyle_ = DesignTextStyle();
    ApplyTextStyle(defaultStyle_);

    ListBox1->clear();
    indexResult_ = index_.Read(indexPath_);
    // An index that stopped halfway also ends here, with an empty list; ReportMissingIndex stays
    // silent about that case.
    if (indexResult_ != HelpIndexResult::Read) {
        // A missing index is told by ReportMissingIndex, once the program's start-up has chosen
        // how it talks to the person.
        return;
    }
    // Should the current row change while the list is filled, no topic is loaded.
    selectingQuietly_ = true;
    for (const uint8_t number : index_.ListedTopics()) {
        ListBox1->addItem(index_.Topic(number).title);
    }
    selectingQuietly_ = false;
    SetListHeight();
}

void THelpF::ReportMissingIndex() {
    if (indexResult_ != HelpIndexResult::Missing || missingReported_) {
        return;
    }
    // Set before the dialog opens, so a further call shows no second message, even while the first
    // is still open.
    missingReported_ = true;
    op_.MessageDialog(QString(), QStringLiteral("Файл справки не найден!"), DialogType::Warning,
                      DialogButtons::Ok);
}

int THelpF::TopicOfRow(int row) const {
    const std::vector<uint8_t>& listed = index_.ListedTopics();
    // Qt gives -1 as the current row when nothing is selected; that ends here as "no topic".
    if (row < 0 || size_t(row) >= listed.size()) {
        return -1;
    }
    return listed[size_t(row)];
}

QString THelpF::StatusPanelText(int panel) const {
    if (panel < 0 || size_t(panel) >= statusPanels_.size()) {
        return QString();
    }
    return statusPanels_[size_t(panel)]->text();
}

void THelpF::OpenHelpTopic(int topic, const QString& pictureSelector) {
    SetPictureSelector(pictureSelector);
    // Placing comes before the topic's style, because a topic with its own style may then widen
    // the window and centre it across the screen.
    if (!placed_) {
        // The first time over the main window; afterwards where the person left it.
        if (centreOn_ != nullptr) {
            const QRect over = centreOn_->frameGeometry();
            move(over.center() - QPoint(width() / 2, height() / 2));
        }
        placed_ = true;
    }
    ApplyTopicStyle(topic);
    // When the text cannot be read, the previous text and list selection stay, and the window is
    // neither shown nor raised.
    if (!LoadTopicText(topic)) {
        return;
    }
    statusPanels_[4]->setText(index_.Topic(topic).ownStyle ? QStringLiteral("TRUE")
                                                           : QStringLiteral("FALSE"));
    const auto& listed = index_.ListedTopics();
    // The mask matches the wrapping in HelpIndex::Topic, so 260 finds the row of topic 4. A topic
    // that is not listed gives row -1, which clears the selection.
    const auto row = std::find(listed.begin(), listed.end(), uint8_t(topic & 0xFF));
    SelectListRowQuietly(row == listed.end() ? -1 : int(row - listed.begin()));
    ShowOverOtherWindows();
}

void THelpF::ShowOverOtherWindows() {
    // A window that a modal dialog asks for help must take input above that dialog, or it
    // would stay blocked until the dialog closes.
    const QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted =
        (modal != nullptr && modal != this) ? Qt::ApplicationModal : Qt::NonModal;
    // Qt applies a changed modality when the window is next shown, hence the hiding first. When
    // nothing changes, the window stays up and does not flicker.
    if (windowModality() != wanted) {
        hide();
        setWindowModality(wanted);
    }
    // A minimized help window comes back as it was, maximized or not.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void THelpF::SetPictureSelector(const QString& selector) {
    // Any selector other than "NC" shows Bevel4 with its picture, an empty one included.
    const bool first = selector == QLatin1String("NC");
    Bevel3->setVisible(first);
    Image1->setVisible(first);
    Bevel4->setVisible(!first);
    Image2->setVisible(!first);
}

void THelpF::SelectListRowQuietly(int row) {
    // setCurrentRow emits currentRowChanged before it returns, so the flag has to be up during the
    // call and down again right after it.
    selectingQuietly_ = true;
    ListBox1->setCurrentRow(row);
    selectingQuietly_ = false;
}

void THelpF::ListBox1Click() {
    // Hovering has already made the row current, so a click on it changes no row and has to load
    // the topic itself. A click below the last row has no hovered row and does nothing.
    if (hoveredRow_ == -1) {
        return;
    }
    ShowSelectedRow();
}

void THelpF::ShowSelectedRow() {
    const int topic = TopicOfRow(ListBox1->currentRow());
    if (topic < 0) {
        return;
    }
    ApplyTopicStyle(topic);
    LoadTopicText(topic); // a missing file keeps the old text
    statusPanels_[4]->setText(index_.Topic(topic).ownStyle ? QStringLiteral("TRUE")
                                                           : QStringLiteral("FALSE"));
}

void THelpF::FrameHelpFBevel1MouseDown() {
    // The row under the label was made current when the label appeared, so the selected row is the
    // one whose title was clicked.
    if (hoveredRow_ != -1) {
        ShowSelectedRow();
    }
    raise();
    activateWindow();
}

void THelpF::ListBox1MouseMove(const QPoint& viewportPoint) {
    const QModelIndex index = ListBox1->indexAt(viewportPoint);
    hoveredRow_ = index.isValid() ? index.row() : -1;
    if (hoveredRow_ == -1) {
        FrameHelpF->hide();
        return;
    }
    // The row under the mouse becomes current without loading its text, so that a click on the
    // list or on the label finds it through currentRow.
    SelectListRowQuietly(hoveredRow_);
    const QString title = ListBox1->item(hoveredRow_)->text();
    // The text starts a few pixels in from the list's edge.
    const int textWidth = QFontMetrics(ListBox1->font()).horizontalAdvance(title);
    // With a viewport 190 pixels wide, a title of 186 still fits and one of 187 gets the label.
    if (textWidth + 4 <= ListBox1->viewport()->width()) {
        FrameHelpF->hide();
        return;
    }
    const QRect row = ListBox1->visualRect(index);
    // visualRect counts from the viewport, so the height is mapped from there; the left edge comes
    // from the list's outer edge, frame included.
    const QPoint topLeft(ListBox1->mapToGlobal(QPoint(0, 0)).x(),
                         ListBox1->viewport()->mapToGlobal(row.topLeft()).y());
    FrameHelpF->ShowText(HoverLabelText(title), topLeft);
}

void THelpF::HideHoverLabel() {
    FrameHelpF->hide();
}

void THelpF::ApplyTopicStyle(int topic) {
    const HelpTopic& entry = index_.Topic(topic);
    // A topic without its own style leaves the window's size and place alone and takes the default
    // text style.
    if (entry.ownStyle) {
        const QScreen* screen =
            this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1280, 1024);
        const std::optional<HelpWindowPlacement> placement =
            PlaceHelpWindow(entry.width, width(), area.width(), isMaximized());
        if (placement) {
            resize(placement->width, height());
            // PlaceHelpWindow counts from 0, so the screen's own left edge is added: on a second
            // screen starting at 1920, a left of 140 becomes 2060.
            move(area.left() + placement->left, y());
        }
    }
    // This follows the resizing because FormResize writes the style still held in currentStyle_ to
    // the panels; the new values must come last.
    ApplyTextStyle(TopicTextStyle(entry, defaultStyle_));
}

void THelpF::ApplyTextStyle(const HelpTextStyle& style) {
    QFont font(style.fontName);
    // Qt needs a pixel size above zero, so a style without a usable size counts as 1 point.
    font.setPixelSize(PixelsOfPoints(std::max(1, style.size)));
    font.setBold(style.bold);
    Memo1->setFont(font);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Text, ToQColor(style.color));
    Memo1->setPalette(p);
    // Kept so that FormResize can fill the panels again.
    currentStyle_ = style;
    // The panels tell the font at once, not only at the next resize.
    statusPanels_[1]->setText(QString::number(style.color));
    statusPanels_[2]->setText(style.fontName);
    statusPanels_[3]->setText(QString::number(style.size));
}

bool THelpF::LoadTopicText(int topic) {
    const std::optional<QString> text = ReadHelpTopicText(helpDir_, index_.Topic(topic).file);
    // An empty file still gives a text and clears the memo; just a file that cannot be found or
    // read returns false and leaves the old text.
    if (!text) {
        return false;
    }
    Memo1->setPlainText(*text);
    Memo1->moveCursor(QTextCursor::Start);
    return true;
}

void THelpF::SetListHeight() {
    const int rows = ListBox1->count();
    const int rowHeight =
        rows > 0 ? ListBox1->sizeHintForRow(0) : QFontMetrics(ListBox1->font()).height();
    // One row more than needed is reserved: 10 rows of 15 pixels give 165. The cap leaves 9 pixels
    // inside Bevel2 above and below, and a longer list scrolls.
    const int height = std::min(rowHeight * (rows + 1), Bevel2->height() - 18);
    ListBox1->resize(ListBox1->width(), std::max(0, height));
}

void THelpF::LayOut() {
    const int w = width();
    const int h = height();
    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, h - statusHeight, w, statusHeight);

    const int closeTop = h - statusHeight - 6 - CloseHeight;
    LumColorPanel1->setGeometry(w - Margin - CloseWidth, closeTop, CloseWidth, CloseHeight);
    // The text starts at 8 + 214 + 8 = 230, so a window 791 wide leaves 791 - 230 - 8 = 553 pixels
    // for its frame.
    const int textLeft = Margin + ListColumnWidth + Margin;
    Bevel1->setGeometry(textLeft, Margin, std::max(0, w - textLeft - Margin),
                        std::max(0, closeTop - 6 - Margin));
    Memo1->setGeometry(Bevel1->geometry().adjusted(2, 2, -2, -2));

    // The picture keeps its height and hangs from the bottom edge; the list's frame above it takes
    // up the change when the window grows.
    const int pictureTop = h - statusHeight - 6 - PictureHeight;
    for (QFrame* bevel : {Bevel3, Bevel4}) {
        bevel->setGeometry(Margin, pictureTop, ListColumnWidth, PictureHeight);
    }
    Image1->setGeometry(Bevel3->rect().adjusted(2, 2, -2, -2));
    Image2->setGeometry(Bevel4->rect().adjusted(2, 2, -2, -2));
    // Both images have the same fixed size, so checking the first is enough, and the pictures are
    // drawn on the first layout and not at each resize.
    if (Image1->pixmap().size() != Image1->size()) {
        Image1->setPixmap(IndicatorPicture(Image1->size()));
        Image2->setPixmap(AnalyzerPicture(Image2->size()));
    }

    Bevel2->setGeometry(Margin, Margin, ListColumnWidth, std::max(0, pictureTop - 6 - Margin));
    // The height is left as it was; SetListHeight sets it afterwards.
    ListBox1->setGeometry(Margin + 9, Margin + 9, ListColumnWidth - 18, ListBox1->height());
    Panel1->setGeometry(Margin, Margin, 40, 20);
}

void THelpF::FormResize() {
    LayOut();
    // Must follow LayOut, since the list's height is capped by the new height of Bevel2.
    SetListHeight();
    statusPanels_[0]->setText(QStringLiteral("%1:%2").arg(width()).arg(height()));
    statusPanels_[1]->setText(QString::number(currentStyle_.color));
    statusPanels_[2]->setText(currentStyle_.fontName);
    statusPanels_[3]->setText(QString::number(currentStyle_.size));
}

void THelpF::LumColorPanel1Click() {
    // Closing hides the window without destroying it, as WA_DeleteOnClose is not set here, so text
    // and position are still there at the next opening.
    close();
}

void THelpF::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The label names the row it stood over: once the list moves, it points at nothing.
    HideHoverLabel();
    FormResize();
}

void THelpF::moveEvent(QMoveEvent* event) {
    HideHoverLabel();
    QWidget::moveEvent(event);
}

void THelpF::mouseMoveEvent(QMouseEvent* event) {
    // Reached over the window's bare background; moves over the list, its frame and the text come
    // through eventFilter.
    HideHoverLabel(); // FormMouseMove
    QWidget::mouseMoveEvent(event);
}

void THelpF::showEvent(QShowEvent* event) {
    // Covers a first showing that does not come through OpenHelpTopic. From then on the window
    // stays where the person puts it.
    if (!placed_ && centreOn_ != nullptr) {
        const QRect over = centreOn_->frameGeometry();
        move(over.center() - QPoint(width() / 2, height() / 2));
    }
    placed_ = true;
    QWidget::showEvent(event);
}

void THelpF::hideEvent(QHideEvent* event) {
    // The label stays on top of everything: it goes with its window.
    HideHoverLabel();
    QWidget::hideEvent(event);
}

bool THelpF::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == ListBox1->viewport()) {
            // The position is relative to the viewport, which is what indexAt expects.
            ListBox1MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (watched == Bevel2 || watched == Memo1->viewport()) {
            HideHoverLabel();
        }
        break;
    case QEvent::FocusOut:
        if (watched == ListBox1) {
            HideHoverLabel(); // ListBox1Exit
        }
        break;
    default:
        break;
    }
    // The filter just watches: the events go on, so the list and the text still handle the mouse
    // themselves.
    return QWidget::eventFilter(watched, event);
}

} // namespace analyzer
