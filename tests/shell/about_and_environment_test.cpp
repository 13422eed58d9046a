#include "app/program_paths.h"
#include "shell/about_box.h"
#include "shell/environment_window.h"
#include "support/ui_events.h"
#include "widgets/button_paint_box.h"
#include "widgets/gradient.h"
#include "widgets/panel_pb.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

// Shows the dialog modally, clicks its button once it is up; true when that closed it.
bool ClosesWith(QDialog& dialog, TButtonPaintBox* button) {
    bool shown = false;
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.isVisible();
        EXPECT_TRUE(test::ClickOn(*button)); // at its centre, through whatever lies there
        if (dialog.isVisible()) {
            dialog.reject();
            shown = false;
        }
    });
    dialog.exec();
    return shown && !dialog.isVisible();
}

// Shows the dialog modally and presses a key once it is up; true when that closed it.
bool ClosesWithKey(QDialog& dialog, Qt::Key key) {
    bool shown = false;
    QTimer::singleShot(0, &dialog, [&] {
        shown = QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; });
        test::PressKey(key);
        if (dialog.isVisible()) {
            dialog.reject();
            shown = false;
        }
    });
    dialog.exec();
    return shown && !dialog.isVisible();
}

// Their one button takes no keyboard focus; Enter and Esc both press it.
TEST(AboutBox, EnterOrEscPressItsButton) {
    TAboutBox about;
    EXPECT_EQ(about.ButtonPaintBox1->toolTip(), QStringLiteral("Enter или Esc"));
    EXPECT_TRUE(ClosesWithKey(about, Qt::Key_Return));
    EXPECT_TRUE(ClosesWithKey(about, Qt::Key_Escape));
    TEnvF environment(ProgramPaths::For(QStringLiteral("/opt/analyzer/bin/analyzer"),
                                        QStringLiteral("/tmp"), QString()));
    EXPECT_EQ(environment.ButtonPaintBox1->toolTip(), QStringLiteral("Enter или Esc"));
    EXPECT_TRUE(ClosesWithKey(environment, Qt::Key_Return));
    EXPECT_TRUE(ClosesWithKey(environment, Qt::Key_Escape));
}

TEST(AboutBox, NameVersionDateAndNoMaker) {
    TAboutBox about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));
    EXPECT_EQ(about.size(), QSize(476, 198));
    EXPECT_EQ(
        about.Label1->text(),
        QStringLiteral("Программа для работы с анализатором индикаторов коррозионных процессов"));
    EXPECT_TRUE(about.Label1->wordWrap());
    EXPECT_EQ(about.Label1->size(), QSize(206, 50));
    EXPECT_TRUE(about.Label1->font().bold());
    EXPECT_EQ(about.Label2->text(), QStringLiteral("V 12.05.17"));
    EXPECT_EQ(about.Label4->text(), QStringLiteral("23 мая 2012 года"));
    EXPECT_EQ(about.Label3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(about.Image1->size(), QSize(90, 153));
    EXPECT_EQ(about.Image3->size(), QSize(99, 74));
    EXPECT_FALSE(about.Image1->pixmap().isNull());
    EXPECT_EQ(about.ButtonPaintBox1->Caption(), QStringLiteral("Ok"));
    EXPECT_EQ(about.ButtonPaintBox1->ParamLeave().FontColor, clYellow);
    EXPECT_EQ(about.ButtonPaintBox1->ParamLeave().BevelColor, clOlive);
    EXPECT_EQ(about.ButtonPaintBox1->ParamEnter().BevelColor, clFuchsia);
    EXPECT_EQ(about.ButtonPaintBox1->ParamPress().FontColor, clBlack);
    // Comes last because it runs the dialog modally and leaves it closed.
    EXPECT_TRUE(ClosesWith(about, about.ButtonPaintBox1));
}

TEST(EnvironmentWindow, TheFivePaths) {
    // The arguments are the program file, the data folder and the help folder. The help row gets
    // the third plus /Analyzer.lhp, and the configuration and both database rows get the second
    // plus their file names.
    const ProgramPaths paths = ProgramPaths::For(
        QStringLiteral("/opt/analyzer/bin/analyzer"), QStringLiteral("/home/operator/Анализатор"),
        QStringLiteral("/opt/analyzer/share/analyzer/help"));
    TEnvF environment(paths);
    EXPECT_EQ(environment.windowTitle(), QStringLiteral("Переменные окружения"));
    EXPECT_EQ(environment.size(), QSize(590, 175));
    EXPECT_EQ(environment.palette().color(QPalette::Window), ToQColor(0x4EB893));

    const QStringList captions = {"Программа", "Справка", "Файл конфигурации", "Файл базы данных",
                                  "Файл базы данных арх."};
    const QStringList values = {
        QStringLiteral("/opt/analyzer/bin/analyzer"),
        QStringLiteral("/opt/analyzer/share/analyzer/help/Analyzer.lhp"),
        QStringLiteral("/home/operator/Анализатор/Analyzer.ini"),
        QStringLiteral("/home/operator/Анализатор/Analyzer.Fbd"),
        QStringLiteral("/home/operator/Анализатор/Analyzer.Fbda"),
    };
    // One row number ties the caption, the value and the picture together, while the object names
    // run on through both columns: row 2 is PanelPB3 for the caption and PanelPB8 for the value.
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const TPanelPB* caption = environment.CaptionPanels[size_t(row)];
        const TPanelPB* value = environment.ValuePanels[size_t(row)];
        EXPECT_EQ(caption->objectName(), QStringLiteral("PanelPB%1").arg(row + 1));
        EXPECT_EQ(caption->Caption(), captions[row]);
        EXPECT_EQ(caption->width(), 130);
        EXPECT_EQ(caption->Aligment(), paCenter);
        EXPECT_EQ(caption->ColorGrad1(), clOlive);
        EXPECT_EQ(caption->ColorGrad2(), clWhite);
        // The longest caption fits its panel.
        EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->Caption()),
                  caption->width());
        EXPECT_EQ(value->objectName(), QStringLiteral("PanelPB%1").arg(row + 6));
        EXPECT_EQ(value->width(), 400);
        EXPECT_EQ(value->Aligment(), paLeft);
        EXPECT_EQ(value->ColorGrad1(), clAqua);
        EXPECT_EQ(value->ColorGrad2(), clSkyBlue);
        EXPECT_EQ(environment.Value(row), values[row]);
        EXPECT_EQ(value->Caption(), values[row]); // short enough to show whole
        EXPECT_FALSE(environment.Images[size_t(row)]->pixmap().isNull());
    }
    EXPECT_TRUE(ClosesWith(environment, environment.ButtonPaintBox1));
}

TEST(EnvironmentWindow, LongPathKeepsItsEnds) {
    // The folder has 15 + 20 + 43 = 78 characters, and /Analyzer.Fbd makes 91, too many for the
    // value panel of 400 pixels.
    const QString folder = QStringLiteral("/home/operator/") + QString(20, QLatin1Char('x')) +
                           QStringLiteral("/участок северный/подучасток восточный/2024");
    const ProgramPaths paths =
        ProgramPaths::For(folder + QStringLiteral("/analyzer"), folder, QString());
    TEnvF environment(paths);
    const TPanelPB* database = environment.ValuePanels[3];
    // The cut has to fall in the middle: the start tells where the data lives and the end names
    // the file, so both must survive.
    EXPECT_NE(database->Caption(), paths.DatabasePath);
    EXPECT_TRUE(database->Caption().startsWith(QStringLiteral("/home/operator/")));
    EXPECT_TRUE(database->Caption().endsWith(QStringLiteral("/Analyzer.Fbd")));
    EXPECT_TRUE(database->Caption().contains(QChar(0x2026))); // the ellipsis
    // Measured with the panel's own font, because a caption shortened for another font could still
    // overflow.
    EXPECT_LE(QFontMetrics(database->font()).horizontalAdvance(database->Caption()),
              database->width());
    // The shortening affects the drawn caption only; the tooltip and Value() still give the whole
    // path.
    EXPECT_EQ(database->toolTip(), paths.DatabasePath);
    EXPECT_EQ(environment.Value(3), paths.DatabasePath);
}

} // namespace
} // namespace analyzer
