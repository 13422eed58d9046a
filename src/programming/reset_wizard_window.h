#pragma once

#include "programming/programming_context.h"
#include "programming/reset_wizard.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

namespace analyzer {

class TButtonPaintBox;
class TLumColorPanel;

// "Сброс инициализации ИКП": a five-step wizard that returns a new, uncorroded indicator to the
// uninitialised state.
class Tclrinitf : public QDialog, private ResetWizardView {
    Q_OBJECT

public:
    explicit Tclrinitf(const ProgrammingContext& context, QWidget* parent = nullptr);

    // Opens at step 1, modally, centred on the screen.
    int ShowModal();
    // Step 1 with its text, the refresh on, the progress at 0 and the status " - ".
    void Restart();
    const ResetWizardState& State() const { return state_; }
    // True while the action of a step talks to the analyzer.
    bool Busy() const { return busy_; }

    QPlainTextEdit* Memo1;          // instruction text of the step
    TLumColorPanel* LumColorPanel1; // status of the action
    QLabel* Label1;                 // step number
    QProgressBar* ProgressBar1;
    // ButtonPaintBox1 "< Назад"
    TButtonPaintBox* ButtonPaintBox1;
    // ButtonPaintBox2 "Вперед >"
    TButtonPaintBox* ButtonPaintBox2;
    // ButtonPaintBox3 "Ok"
    TButtonPaintBox* ButtonPaintBox3;
    // ButtonPaintBox4 "Справка"
    TButtonPaintBox* ButtonPaintBox4;
    // ButtonPaintBox5 "Закрыть"
    TButtonPaintBox* ButtonPaintBox5;
    QTimer* Timer1;

    void Timer1Timer();
    void ButtonPaintBox1Click();
    void ButtonPaintBox2Click();
    void ButtonPaintBox3Click();
    void ButtonPaintBox4Click();
    void ButtonPaintBox5Click();

protected:
    // The wizard stays while an action runs; when it closes, its refresh stops.
    void reject() override;
    void done(int result) override;

private:
    void ShowStepText();

    void SetActionStatus(const QString& text) override;
    void RepaintActionStatus() override;
    void SetActionProgressMax(int maximum) override;
    void SetActionProgress(int position) override;
    void AdvanceActionProgress() override;

    ProgrammingContext context_;
    ResetWizardState state_;
    bool busy_ = false;
};

} // namespace analyzer
