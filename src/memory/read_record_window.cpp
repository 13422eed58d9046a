#include "memory/read_record_window.h"

#include "link/analyzer_link.h"
#include "memory/memory_reading.h"
#include "memory/record_operations.h"
#include "util/clock.h"
#include "util/operator.h"
#include "widgets/control_painting.h"
#include "widgets/lum_color_panel.h"
#include "widgets/window_border.h"
#include "widgets/window_placement.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <iterator>
#include <utility>

namespace analyzer {

namespace {

constexpr int HelpTopic = 10;
// These two colours carry state as well as looks: ShowsActivated recognises an activated element
// by its colour, so they must stay different.
constexpr ColorValue IntactColor = clGreen;  // (0, 128, 0)
constexpr ColorValue ActivatedColor = clRed; // (255, 0, 0)
constexpr int PanelHeight = 22;
constexpr int ButtonWidth = 104;
constexpr int ButtonHeight = 24;
constexpr int RowStep = 24;

// Tahoma where it is installed, otherwise Liberation Sans, as narrow as Tahoma, rather than the
// wider DejaVu Sans: the longest texts ("Толщина первого эл. индикации: ...") fill their panels.
QFont windowFont(bool bold = false) {
    QFont font = ControlFont(11, bold);
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    return font;
}

// A width of 0 gives a label sized to its text; a positive width gives a centred heading wrapped
// to that width.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y,
                  int width = 0) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    if (width > 0) {
        // A heading narrower than its text breaks into two centred lines.
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Wrapping has to be on by now, or the height would be measured for unwrapped text.
        label->setGeometry(x, y, width, label->heightForWidth(width));
    } else {
        label->move(x, y);
        label->adjustSize();
    }
    return label;
}

TLumColorPanel* makePanel(QWidget* parent, const QString& name, const QRect& geometry,
                          TPanelMode mode, const QString& text) {
    auto* panel = new TLumColorPanel(parent);
    panel->setObjectName(name);
    panel->setPanelMode(mode);
    panel->setGeometry(geometry);
    panel->setText(text);
    // The loop applies the font to the three looks of the panel through pairs of getter and
    // setter. Each look is fetched as a copy, changed and written back, which keeps its other
    // settings.
    for (auto [get, set] :
         {std::pair{&TLumColorPanel::ParamLeave, &TLumColorPanel::setParamLeave},
          std::pair{&TLumColorPanel::ParamEnter, &TLumColorPanel::setParamEnter},
          std::pair{&TLumColorPanel::ParamPress, &TLumColorPanel::setParamPress}}) {
        TParameters look = (panel->*get)();
        look.Font = windowFont();
        (panel->*set)(look);
    }
    return panel;
}

void makeBevel(QWidget* parent, const QRect& geometry) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(geometry);
    // Puts the frame at the bottom of the stacking order, so that it does not cover the controls
    // inside it.
    bevel->lower();
}

} // namespace

TReadRec::TReadRec(AnalyzerLink& link, Operator& op, Clock& clock, QWidget* mainWindow)
    : QDialog(mainWindow, FixedDialogBorder), link_(link), op_(op), clock_(clock),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("ReadRec"));
    setWindowTitle(QStringLiteral("ReadRec"));
    setModal(true);
    setFixedSize(688, 403);
    setFont(windowFont());
    CreateControls();
    FormCreate();
}

void TReadRec::CreateControls() {
    for (const QRect& r :
         {QRect(24, 8, 639, 34), QRect(24, 48, 268, 96), QRect(24, 152, 268, 232),
          QRect(304, 48, 208, 336), QRect(524, 48, 139, 248), QRect(524, 304, 139, 80)}) {
        makeBevel(this, r);
    }

    Label1 = makeLabel(this, "Label1",
                       QStringLiteral("Чтение/удаление индивидуальной записи об индикаторе в "
                                      "анализаторе"),
                       72, 17);
    Label1->setFont(windowFont(true));
    Label1->adjustSize();
    Label4 = makeLabel(this, "Label4", QStringLiteral("Анализатор"), 120, 56);
    Label5 =
        makeLabel(this, "Label5", QStringLiteral("Индикатор. Установочные данные"), 88, 170, 136);
    Label2 = makeLabel(this, "Label2", QStringLiteral("Индикатор. Эксплуатационные данные"), 344,
                       56, 136);
    Label3 = makeLabel(this, "Label3", QStringLiteral("Номер записи"), 544, 56);

    const QString blank = QStringLiteral(" ");
    LumColorPanel8 =
        makePanel(this, QStringLiteral("LumColorPanel8"), QRect(64, 89, 190, 22), pmPanel, blank);
    const std::pair<TLumColorPanel**, const char*> installation[] = {
        // LumColorPanel20 " ": the identification number
        {&LumColorPanel20, "LumColorPanel20"},
        // LumColorPanel21 " ": the date of manufacture
        {&LumColorPanel21, "LumColorPanel21"},
        // LumColorPanel22 " ": the element count
        {&LumColorPanel22, "LumColorPanel22"},
        // LumColorPanel23 " ": the element thickness
        {&LumColorPanel23, "LumColorPanel23"},
        // LumColorPanel24 " ": the kind, monolith or plate
        {&LumColorPanel24, "LumColorPanel24"},
        // LumColorPanel25 " ": the first element's thickness
        {&LumColorPanel25, "LumColorPanel25"},
    };
    for (size_t k = 0; k < std::size(installation); ++k) {
        *installation[k].first = makePanel(
            this, QLatin1String(installation[k].second),
            QRect(40, 224 + RowStep * static_cast<int>(k), 232, PanelHeight), pmPanel, blank);
    }
    LumColorPanel9 =
        makePanel(this, QStringLiteral("LumColorPanel9"), QRect(330, 112, 155, 22), pmPanel, blank);
    LumColorPanel10 = makePanel(this, QStringLiteral("LumColorPanel10"),
                                QRect(320, 152, 176, PanelHeight), pmPanel, blank);
    // The element panels, element 1 to 9; the first fills LumColorPanel10.
    const char* const elementNames[] = {
        "LumColorPanel11", // LumColorPanel11 " ": element 1
        "LumColorPanel12", // LumColorPanel12 " ": element 2
        "LumColorPanel13", // LumColorPanel13 " ": element 3
        "LumColorPanel14", // LumColorPanel14 " ": element 4
        "LumColorPanel15", // LumColorPanel15 " ": element 5
        "LumColorPanel16", // LumColorPanel16 " ": element 6
        "LumColorPanel17", // LumColorPanel17 " ": element 7
        "LumColorPanel18", // LumColorPanel18 " ": element 8
        "LumColorPanel19", // LumColorPanel19 " ": element 9
    };
    ElementPanels[0] = makePanel(LumColorPanel10, QLatin1String(elementNames[0]),
                                 QRect(0, 0, 176, PanelHeight), pmPanel, blank);
    for (int k = 1; k < 9; ++k) {
        ElementPanels[static_cast<size_t>(k)] =
            makePanel(this, QLatin1String(elementNames[k]),
                      QRect(320, 152 + RowStep * k, 176, PanelHeight), pmPanel, blank);
    }

    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(542, 89, ButtonWidth, ButtonHeight);
    QPalette yellow = Edit1->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    yellow.setColor(QPalette::Text, Qt::black);
    Edit1->setPalette(yellow);

    struct Button {
        TLumColorPanel** panel;
        const char* name;
        const char* text;
        int y;
        void (TReadRec::*click)();
    };
    const Button buttons[] = {
        {&LumColorPanel1, "LumColorPanel1", "+1", 120, &TReadRec::LumColorPanel1Click},
        {&LumColorPanel2, "LumColorPanel2", "-1", 152, &TReadRec::LumColorPanel2Click},
        {&LumColorPanel3, "LumColorPanel3", "Считать", 184, &TReadRec::LumColorPanel3Click},
        {&LumColorPanel4, "LumColorPanel4", "По идент. номеру", 217,
         &TReadRec::LumColorPanel4Click},
        {&LumColorPanel5, "LumColorPanel5", "Удалить", 250, &TReadRec::LumColorPanel5Click},
        {&LumColorPanel6, "LumColorPanel6", "Справка", 316, &TReadRec::LumColorPanel6Click},
        {&LumColorPanel7, "LumColorPanel7", "Закрыть", 346, &TReadRec::LumColorPanel7Click},
    };
    for (const Button& b : buttons) {
        *b.panel =
            makePanel(this, QLatin1String(b.name), QRect(544, b.y, ButtonWidth, ButtonHeight),
                      pmButton, QString::fromUtf8(b.text));
        (*b.panel)->setClock(&clock_);
        connect(*b.panel, &TLumColorPanel::clicked, this, b.click);
    }
}

void TReadRec::FormCreate() {
    const QString blank = QStringLiteral(" ");
    for (TLumColorPanel* panel : ElementPanels) {
        panel->setText(blank);
    }
    for (TLumColorPanel* panel :
         {LumColorPanel8, LumColorPanel9, LumColorPanel20, LumColorPanel21, LumColorPanel22,
          LumColorPanel23, LumColorPanel24, LumColorPanel25}) {
        panel->setText(blank);
    }
}

void TReadRec::SetElementColor(TLumColorPanel& panel, bool activated) {
    // Only the look returned by ParamLeave is changed. Its Color1 is what ShowsActivated reads
    // back, so another way of colouring an element has to set it too.
    TParameters look = panel.ParamLeave();
    look.Color1 = look.Color3 = activated ? ActivatedColor : IntactColor;
    look.Color2 = clWhite;
    look.Colors = 3;
    panel.setParamLeave(look);
}

bool TReadRec::ShowsActivated(const TLumColorPanel& panel) {
    return panel.ParamLeave().Color1 == ActivatedColor;
}

void TReadRec::ShowRecord(const RecordPageView& view) {
    // The pairs point into view instead of copying its texts, which is enough because they are
    // used only during this call.
    const std::pair<TLumColorPanel*, const QString*> texts[] = {
        {LumColorPanel8, &view.analyzer},   {LumColorPanel20, &view.idNumber},
        {LumColorPanel21, &view.madeDate},  {LumColorPanel22, &view.elementCount},
        {LumColorPanel23, &view.thickness}, {LumColorPanel9, &view.initDate},
        {LumColorPanel24, &view.kind},
    };
    for (const auto& [panel, text] : texts) {
        panel->setText(*text);
        panel->repaint();
    }
    // LumColorPanel25 is hidden when there is no first thickness to show. Its old text stays in
    // it, so the text must be set again before the panel is shown.
    if (view.firstThicknessShown) {
        LumColorPanel25->setText(view.firstThickness);
        LumColorPanel25->show();
    } else {
        LumColorPanel25->hide();
    }
    // view.elements must have an entry for each of the nine panels, as the index is not checked.
    for (size_t i = 0; i < ElementPanels.size(); ++i) {
        TLumColorPanel& panel = *ElementPanels[i];
        const ElementPanelView& element = view.elements[i];
        panel.setText(element.text);
        panel.setVisible(element.visible);
        // This asks whether a state is given at all, not whether it is true. False paints the
        // panel green and true red; with no state the panel keeps the colour of the record shown
        // before.
        if (element.activated) {
            SetElementColor(panel, *element.activated);
        }
    }
    // The window has nine element panels; the ninth tells of elements 10 to 15 in its hint.
    ElementPanels[8]->setToolTip(view.moreElements.join(QLatin1Char('\n')));
    repaint();
}

void TReadRec::Refuse(int code) {
    Edit1->setText(QStringLiteral("0"));
    link_.SetLinkError(code);
    link_.ShowLinkError();
}

void TReadRec::ReadByNumber(const QString& text) {
    const RecordReading reading = ReadRecordByNumber(link_, op_, text);
    // Handled apart from the outcome, since a replacement number can come with a reading that
    // shows no record.
    if (reading.numberText) {
        Edit1->setText(*reading.numberText);
    }
    // With any other outcome the panels keep the record shown before, while Edit1 may already hold
    // another number.
    if (reading.outcome == RecordReading::Outcome::Shown) {
        ShowRecord(reading.view);
    }
    repaint();
}

// Returns whether a page was found for the number; it does not tell whether the reading that
// follows succeeded.
bool TReadRec::SearchByIdNumber(int64_t idNumber) {
    const std::optional<int> page = FindIndicatorPage(link_, op_, clock_, idNumber);
    if (page) {
        ReadByNumber(QString::number(*page));
    }
    repaint();
    return page.has_value();
}

// Shared by the +1 and -1 buttons, which differ only in the step function they pass. Only the
// number in Edit1 changes; the panels keep the old record until a read is asked for.
void TReadRec::StepNumber(RecordNumberStep (*step)(QStringView)) {
    const RecordNumberStep next = step(Edit1->text());
    // On an error next.text is not used: Refuse puts 0 into Edit1 instead.
    if (next.error != LinkCode::None) {
        Refuse(next.error);
        return;
    }
    Edit1->setText(next.text);
}

void TReadRec::LumColorPanel1Click() {
    StepNumber(&NextRecordNumber);
}

void TReadRec::LumColorPanel2Click() {
    StepNumber(&PreviousRecordNumber);
}

void TReadRec::LumColorPanel3Click() {
    if (AnalyzerBusy(link_, op_)) {
        return;
    }
    link_.SetProgress(ProgressMode::Off);
    ReadByNumber(Edit1->text());
}

void TReadRec::LumColorPanel4Click() {
    if (AnalyzerBusy(link_, op_)) {
        return;
    }
    const QString answer =
        op_.InputBox(QStringLiteral("Поиск индикатора"),
                     QStringLiteral("Введите идентификационный номер индикатора: "), QString());
    // An empty answer ends the search quietly and keeps Edit1, whereas text that is not a whole
    // number is refused and resets Edit1 to 0.
    if (answer.isEmpty()) {
        repaint();
        return;
    }
    const std::optional<int64_t> number = ParseWholeNumber(answer);
    if (!number) {
        Refuse(LinkCode::NotADigit);
        return;
    }
    SearchByIdNumber(*number);
    link_.ShowLinkError();
    repaint();
}

void TReadRec::LumColorPanel5Click() {
    if (AnalyzerBusy(link_, op_)) {
        return;
    }
    // A returned text means the deletion was refused and replaces the number in Edit1; with no
    // text the number stays as it is.
    const std::optional<QString> refused = DeleteRecordPage(link_, op_, Edit1->text());
    if (refused) {
        Edit1->setText(*refused);
    }
    repaint();
}

void TReadRec::LumColorPanel6Click() {
    op_.OpenHelpTopic(HelpTopic);
}

void TReadRec::LumColorPanel7Click() {
    close();
}

// Runs on each showing, so the position is worked out again when the map window hides and reopens
// this one.
void TReadRec::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOver(*this, mainWindow_);
}

} // namespace analyzer
