// Renders the program's own controls in each of their looks into PNG files, so that a person can
// look at them: widgets_gallery OUTPUT_DIR
#include "shell/message_dialog.h"
#include "support/gallery.h"
#include "util/clock.h"
#include "util/operator.h"
#include "widgets/button_paint_box.h"
#include "widgets/lum_color_panel.h"
#include "widgets/lum_progress_bar.h"
#include "widgets/panel_pb.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace analyzer;

// Grabs the control while it shows its pressed look.
class GrabOnPause final : public Clock {
public:
    int64_t monotonicMs() const override { return 0; }
    void sleepStep() override {}
    // The control calls this while it is drawn pressed, so the picture has to be taken here. The
    // duration is ignored, and nothing waits.
    void pause(int /*milliseconds*/) override { grabbed = target->grab(); }
    QDate localDate() const override { return {}; }

    // Must be set before the control is pressed, since pause() uses it without a check. The clock
    // does not own it.
    QWidget* target = nullptr;
    QPixmap grabbed;
};

struct Tile {
    QString label;
    QPixmap picture;
};

// Lays the tiles out in rows of `columns` on the main window's colour, each under its label.
QImage Sheet(const std::vector<Tile>& tiles, int columns, int cellWidth, int cellHeight) {
    // Rounds up, so that a last row that is only partly filled gets its space: 25 tiles in 4
    // columns give (25 + 3) / 4 = 7 rows.
    const int rows = (int(tiles.size()) + columns - 1) / columns;
    QImage sheet(columns * cellWidth + 10, rows * cellHeight + 10, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the whole sheet is filled before anything is drawn.
    sheet.fill(ToQColor(8103047));
    QPainter painter(&sheet);
    painter.setFont(ControlFont(12));
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Tiles run from left to right, then down: with 4 columns of 290 x 60, tile 5 lands at x =
        // 10 + 290 = 300 and y = 10 + 60 = 70.
        const int x = 10 + int(i) % columns * cellWidth;
        const int y = 10 + int(i) / columns * cellHeight;
        // drawText takes the baseline, not the top, so the label stands above y + 12 and the
        // picture begins at y + 18. That leaves cellHeight - 18 for the picture, which is neither
        // scaled nor clipped to its cell.
        painter.drawText(x, y + 12, tiles[i].label);
        painter.drawPixmap(x, y + 18, tiles[i].picture);
    }
    return sheet;
}

// The three looks of a button, and its disabled look at rest.
template <typename Button>
void AddLooks(std::vector<Tile>& tiles, Button& button, const QString& name,
              const std::function<void()>& hover, const std::function<void()>& unhover) {
    // A child created after its window was shown stays hidden until it is shown itself, and a
    // hidden widget cannot take the focus that some callers use as `hover`.
    button.show();
    GrabOnPause clock;
    clock.target = &button;
    button.setClock(&clock);
    // Puts the control at rest first, so the tile does not depend on where the focus or the mouse
    // was before.
    unhover();
    tiles.push_back({name + ": leave", button.grab()});
    hover();
    tiles.push_back({name + ": enter", button.grab()});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns only after the press has been handled, so pause() has already filled
    // clock.grabbed when the next line reads it.
    QApplication::sendEvent(&button, &press);
    tiles.push_back({name + ": press", clock.grabbed});
    // Takes the enter look away before disabling, or the last tile could show a mixture of both.
    unhover();
    button.setEnabled(false);
    tiles.push_back({name + ": disabled", button.grab()});
    button.setEnabled(true);
    // The clock is local to this function, while the button lives on in the caller.
    button.setClock(nullptr);
}

// Shows a message and grabs the window as it appears, then closes it.
Tile GrabMessage(const QString& code, const QString& text, DialogType type, int buttons) {
    Tile tile;
    // Queued before the blocking MessageDialog call, so it runs inside that window's loop.
    // Capturing `tile` by reference works because the function cannot return before the lambda has
    // closed the window.
    QTimer::singleShot(0, [&tile] {
        QWidget* dialog = QApplication::activeModalWidget();
        // Title and size are read while the window is still up, and give labels such as "Error [6]
        // 160 x 94".
        tile.label = dialog->windowTitle() +
                     QStringLiteral("  %1 x %2").arg(dialog->width()).arg(dialog->height());
        tile.picture = dialog->grab();
        dialog->close();
    });
    MessageDialog(code, text, type, buttons);
    return tile;
}

// Messages of every kind with one, two and three buttons, and a long one, in both picture sets.
bool SaveMessages(const QString& outputDir) {
    for (int set : {1, 2}) {
        SetMessagePictureSet(set);
        std::vector<Tile> tiles;
        tiles.push_back(GrabMessage({}, QStringLiteral("Загрузка данных завершена."),
                                    DialogType::Information, DialogButtons::Ok));
        tiles.push_back(GrabMessage({}, QStringLiteral("Очистка памяти анализатора! Вы уверены?"),
                                    DialogType::Confirmation, DialogButtons::OkNoCancel));
        tiles.push_back(GrabMessage(
            {},
            QStringLiteral("Файлы имеют атрибуты \"Только для чтения\".$ Работа программы "
                           "завершается."),
            DialogType::Warning, DialogButtons::Yes | DialogButtons::No));
        tiles.push_back(GrabMessage(QStringLiteral("6"), QStringLiteral("Порт не найден."),
                                    DialogType::Error, DialogButtons::Ok));
        tiles.push_back(GrabMessage(
            {},
            QStringLiteral("Завершение работы программы. Файл базы данных не был загружен.$"
                           "Программа содержит только данные из анализатора.$Данные в файле "
                           "могут быть утеряны. Все равно продолжить сохранение?"),
            DialogType::Confirmation, DialogButtons::YesNoCancel));
        tiles.push_back(
            GrabMessage({}, QStringLiteral("Ошибка обмена$Повторить попытку?"), DialogType::Error,
                        DialogButtons::Abort | DialogButtons::Retry | DialogButtons::Ignore));
        if (!test::SavePicture(Sheet(tiles, 2, 640, 220),
                               outputDir + QStringLiteral("/messages%1.png").arg(set))) {
            return false;
        }
    }
    return true;
}

int DrawGallery(const test::GalleryArguments& arguments) {
    const QString& outputDir = arguments.outputFolder;

    QWidget window;
    window.resize(600, 400);
    window.show();
    // Focus, and with it the colour panel's enter look, needs an active window.
    window.activateWindow();
    for (int i = 0; i < 100 && !window.isActiveWindow(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    std::vector<Tile> tiles;

    TLumColorPanel exitButton(&window);
    exitButton.setText(QStringLiteral("Выход"));
    AddLooks(
        tiles, exitButton, QStringLiteral("TLumColorPanel"), [&] { exitButton.setFocus(); },
        [&] { exitButton.clearFocus(); });

    // The graph window's buttons: navy-yellow-navy, white-olive-white, red-grey-red.
    TLumColorPanel graphButton(&window);
    graphButton.resize(200, 24);
    graphButton.setText(QStringLiteral("Сохранить изображение в файле"));
    TParameters leave = graphButton.ParamLeave();
    leave.Color1 = leave.Color3 = 0x800000;
    leave.Color2 = 0x00FFFF;
    leave.Font = ControlFont(11);
    TParameters enter = graphButton.ParamEnter();
    enter.Color1 = enter.Color3 = clWhite;
    enter.Color2 = 0x008080;
    graphButton.setParamLeave(leave);
    graphButton.setParamEnter(enter);
    AddLooks(
        tiles, graphButton, QStringLiteral("graph window"), [&] { graphButton.setFocus(); },
        [&] { graphButton.clearFocus(); });

    TButtonPaintBox paintBox(&window);
    paintBox.setCaption(QStringLiteral("Справка"));
    QEnterEvent enterEvent(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leaveEvent(QEvent::Leave);
    AddLooks(
        tiles, paintBox, QStringLiteral("TButtonPaintBox"),
        [&] { QApplication::sendEvent(&paintBox, &enterEvent); },
        [&] { QApplication::sendEvent(&paintBox, &leaveEvent); });

    TButtonPaintBox rounded(&window);
    rounded.setCaption(QStringLiteral("Закрыть"));
    rounded.setRadius(8);
    AddLooks(
        tiles, rounded, QStringLiteral("Radius 8"),
        [&] { QApplication::sendEvent(&rounded, &enterEvent); },
        [&] { QApplication::sendEvent(&rounded, &leaveEvent); });

    TLumColorPanel display(&window);
    display.setPanelMode(pmPanel);
    display.resize(232, 22);
    display.setText(QStringLiteral("Дата выпуска: 5/03/2012"));
    display.setAlignment(TextPlacement::Left);
    tiles.push_back({QStringLiteral("pmPanel, left"), display.grab()});

    TLumColorPanel element(&window);
    element.setPanelMode(pmPanel);
    element.resize(176, 22);
    element.setText(QStringLiteral("1  5/07/2021"));
    TParameters red = element.ParamLeave();
    red.Color1 = red.Color3 = clRed;
    element.setParamLeave(red);
    element.setCommonBevel(3);
    tiles.push_back({QStringLiteral("element panel, CommonBevel 3"), element.grab()});

    TPanelPB status(&window);
    status.resize(342, 24);
    status.setCaption(QStringLiteral("Загрузка данных завершена."));
    tiles.push_back({QStringLiteral("TPanelPB centre"), status.grab()});
    status.setAligment(paLeft);
    status.setCaption(QStringLiteral("Колонка 1 - Номер по порядку"));
    tiles.push_back({QStringLiteral("TPanelPB left"), status.grab()});

    TPanelPB info(&window);
    info.resize(232, 24);
    info.setAligment(paLeft);
    info.setPen(QPen(ToQColor(0x000080), 3));
    info.setCaption(QStringLiteral("1234567"));
    tiles.push_back({QStringLiteral("TPanelPB maroon pen 3"), info.grab()});

    TLumProgressBar bar(&window);
    for (uint32_t position : {0u, 50u, 100u}) {
        bar.setPosition(position);
        bar.setVisibleText(position == 50);
        bar.setOutTextAsPosition(true);
        tiles.push_back({QStringLiteral("TLumProgressBar %1").arg(position), bar.grab()});
    }
    TLumProgressBarGradient across;
    across.Colors = 3;
    across.Color1 = clBlue;
    across.Color2 = clWhite;
    across.Color3 = clRed;
    across.Horizont = true;
    bar.setGradient(across);
    bar.setPosition(70);
    tiles.push_back({QStringLiteral("Horizont, 70"), bar.grab()});

    if (!test::SavePicture(Sheet(tiles, 4, 290, 60), outputDir + QStringLiteral("/controls.png"))) {
        return 1;
    }
    return SaveMessages(outputDir) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return test::RunGallery(argc, argv, QStringLiteral("OUTPUT_DIR"), DrawGallery);
}
