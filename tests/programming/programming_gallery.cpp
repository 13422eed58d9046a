// Renders the programming window before, during and after a run, and each step of the reset
// wizard, into PNG files, so that a person can look at them: programming_gallery OUTPUT_DIR
#include "app/session.h"
#include "programming/programming_window.h"
#include "programming/reset_wizard_window.h"
#include "util/clock.h"
#include "util/operator.h"
#include "widgets/lum_color_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <cstdio>

namespace {

using namespace analyzer;

class SilentOperator final : public Operator {
public:
    int MessageDialog(const QString&, const QString&, int, int) override {
        return DialogResult::Ok;
    }
    void StandardError(const QString&) override {}
    QString InputBox(const QString&, const QString&, const QString& d) override { return d; }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    void SetStatus(const QString&) override {}
    void SetProgressMax(uint32_t) override {}
    void SetProgressPosition(uint32_t) override {}
    void AdvanceProgress(uint32_t) override {}
    uint32_t ProgressPosition() const override { return 0; }
    void Repaint() override {}
    void ProcessEvents() override {}
    void OpenHelpTopic(int) override {}
};

void Save(QWidget& window, const QString& path) {
    QApplication::processEvents();
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    } else {
        std::printf("%s\n", qPrintable(path));
    }
}

void SetColour(QLabel* label, ColorValue color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    label->setPalette(palette);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    SilentOperator op;
    SystemClock clock;
    Session session(op, clock, ProgramPaths::For(out + QStringLiteral("/analyzer"), out, {}));

    TProg prog(session);
    prog.show();
    Save(prog, out + QStringLiteral("/prog-1-before.png"));

    prog.Edit3->setText(QStringLiteral("12345"));
    prog.Label6->setText(QStringLiteral("AT15"));
    prog.Label5->setText(QStringLiteral("Передача массива"));
    prog.ProgressBar1->setValue(41);
    prog.ProgressBar1->show();
    for (auto* button : {prog.LumColorPanel1, prog.LumColorPanel2, prog.LumColorPanel3,
                         prog.LumColorPanel4, prog.LumColorPanel5}) {
        button->setEnabled(false);
    }
    Save(prog, out + QStringLiteral("/prog-2-during.png"));

    for (auto* button : {prog.LumColorPanel1, prog.LumColorPanel2, prog.LumColorPanel3,
                         prog.LumColorPanel4, prog.LumColorPanel5}) {
        button->setEnabled(true);
    }
    prog.ProgressBar1->hide();
    prog.Label5->setText(QStringLiteral("Завершено"));
    Save(prog, out + QStringLiteral("/prog-3-after.png"));

    SetColour(prog.Label5, clRed);
    prog.CheckBox1->setChecked(false);
    Save(prog, out + QStringLiteral("/prog-4-error-plate.png"));

    Tclrinitf wizard(session);
    wizard.Restart();
    wizard.show();
    const char* statuses[] = {" - ", "ИН ИКП = 12345", "Завершено", "Отключен", "Отключен"};
    for (int step = 1; step <= 5; ++step) {
        wizard.LumColorPanel1->setText(QString::fromUtf8(statuses[step - 1]));
        wizard.ProgressBar1->setValue(0);
        wizard.Timer1Timer();
        Save(wizard, out + QStringLiteral("/wizard-step%1.png").arg(step));
        if (step == 3) {
            wizard.LumColorPanel1->setText(QStringLiteral("Передача данных в анализатор"));
            wizard.ProgressBar1->setRange(0, 63);
            wizard.ProgressBar1->setValue(25);
            Save(wizard, out + QStringLiteral("/wizard-step3-during.png"));
        }
        wizard.ButtonPaintBox2Click();
    }
    return 0;
}
