#include "shell/environment_window.h"

#include "app/program_paths.h"
#include "shell/help_pictures.h"
#include "widgets/button_paint_box.h"
#include "widgets/control_painting.h"
#include "widgets/gradient.h"
#include "widgets/panel_pb.h"
#include "widgets/window_border.h"

#include <QDir>
#include <QLabel>

namespace analyzer {

namespace {

constexpr ColorValue WindowColor = 0x4EB893;
constexpr int RowTop = 10;
constexpr int RowStep = 26;
constexpr int RowHeight = 22;
constexpr int CaptionLeft = 10;
constexpr int CaptionWidth = 130;
constexpr int ImageLeft = CaptionLeft + CaptionWidth + 6;
constexpr int ImageSize = 20;
// The columns follow from one another: the icon starts at 10 + 130 + 6 = 146, the value at 146 +
// 20 + 6 = 172, and the value ends at 572 in a window 590 wide.
constexpr int ValueLeft = ImageLeft + ImageSize + 6;
constexpr int ValueWidth = 400;

struct Row {
    const char* caption;
    FileIcon icon;
};

// Each row: its caption panel, its picture and the panel of its path.
constexpr std::array<Row, 5> Rows = {{
    // PanelPB1 "Программа", Image1, PanelPB6 the program file
    {"Программа", FileIcon::Program},
    // PanelPB2 "Справка", Image2, PanelPB7 the help index
    {"Справка", FileIcon::Help},
    // PanelPB3 "Файл конфигурации", Image3, PanelPB8 the settings file
    {"Файл конфигурации", FileIcon::Settings},
    // PanelPB4 "Файл базы данных", Image4, PanelPB9 the database file
    {"Файл базы данных", FileIcon::Database},
    // PanelPB5 "Файл базы данных арх.", Image5, PanelPB10 the archive database file
    {"Файл базы данных арх.", FileIcon::Archive},
}};

TPanelPB* makePanel(int number, QWidget* parent) {
    auto* panel = new TPanelPB(parent);
    panel->setObjectName(QStringLiteral("PanelPB%1").arg(number));
    panel->setColors(2);
    panel->setGradHor(true);
    panel->setFont(ControlFont());
    return panel;
}

} // namespace

TEnvF::TEnvF(const ProgramPaths& paths, QWidget* parent) : QDialog(parent, FixedDialogBorder) {
    setObjectName(QStringLiteral("EnvF"));
    setWindowTitle(QStringLiteral("Переменные окружения"));
    setFixedSize(590, 175);
    setModal(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(WindowColor));
    setPalette(p);

    for (size_t i = 0; i < Rows.size(); ++i) {
        const int top = RowTop + int(i) * RowStep;
        TPanelPB* caption = makePanel(int(i) + 1, this);
        caption->setColorGrad1(clOlive);
        caption->setColorGrad2(clWhite);
        caption->setAligment(paCenter);
        caption->setCaption(QString::fromUtf8(Rows[i].caption));
        // Tahoma falls back to a wider face here: the longest caption steps down to fit.
        for (int pixels = 10;
             pixels >= 8 &&
             QFontMetrics(caption->font()).horizontalAdvance(caption->Caption()) > CaptionWidth - 6;
             --pixels) {
            caption->setFont(ControlFont(pixels));
        }
        caption->setGeometry(CaptionLeft, top, CaptionWidth, RowHeight);
        CaptionPanels[i] = caption;

        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setGeometry(ImageLeft, top + (RowHeight - ImageSize) / 2, ImageSize, ImageSize);
        image->setPixmap(FileIconPicture(Rows[i].icon, ImageSize));
        Images[i] = image;

        TPanelPB* value = makePanel(int(i) + 6, this);
        value->setColorGrad1(clAqua);
        value->setColorGrad2(clSkyBlue);
        value->setAligment(paLeft);
        value->setGeometry(ValueLeft, top, ValueWidth, RowHeight);
        ValuePanels[i] = value;
    }

    ButtonPaintBox1 = new TButtonPaintBox(this);
    ButtonPaintBox1->setObjectName(QStringLiteral("ButtonPaintBox1"));
    ButtonPaintBox1->setCaption(QStringLiteral("Закрыть"));
    ButtonPaintBox1->setGeometry((590 - 104) / 2, RowTop + 5 * RowStep + 4, 104, 24);
    ButtonPaintBox1->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Escape)});
    connect(ButtonPaintBox1, &TButtonPaintBox::clicked, this, &TEnvF::ButtonPaintBox1Click);

    FormCreate(paths);
}

void TEnvF::FormCreate(const ProgramPaths& paths) {
    values_ = {paths.ProgramPath, paths.HelpPath, paths.SettingsPath, paths.DatabasePath,
               paths.ArchivePath};
    for (size_t i = 0; i < values_.size(); ++i) {
        const QString path = QDir::toNativeSeparators(values_[i]);
        TPanelPB* panel = ValuePanels[i];
        // A long path keeps its beginning and its file name; the whole one is in the tip.
        const int room = panel->width() - 2 * (panel->Pen().width() + 2);
        // The room leaves out the pen and 2 pixels more on each side; a pen 1 pixel wide would
        // leave 400 - 6 = 394. Measuring with the panel's own font keeps the shortened text in
        // step with what is drawn.
        panel->setCaption(QFontMetrics(panel->font()).elidedText(path, Qt::ElideMiddle, room));
        panel->setToolTip(path);
    }
}

QString TEnvF::Value(int row) const {
    // The sign is tested before the conversion to size_t. A row outside 0 to 4 gives a null string
    // instead of reading past the array.
    return row >= 0 && size_t(row) < values_.size() ? values_[size_t(row)] : QString();
}

void TEnvF::ButtonPaintBox1Click() {
    accept();
}

} // namespace analyzer
