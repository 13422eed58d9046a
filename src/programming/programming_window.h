#pragma once

#include "programming/indicator_programming.h"
#include "programming/programming_context.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace analyzer {

class TLumColorPanel;

// "Программирование ИКП": writes a new indicator's identity into its memory through the
// analyzer and verifies it byte by byte.
class TProg : public QDialog, private ProgrammingView {
    Q_OBJECT

public:
    explicit TProg(const ProgrammingContext& context, QWidget* parent = nullptr);

    // Shows the window modally, centred on its parent.
    int ShowModal();
    // True while one of the window's operations talks to the analyzer.
    bool Busy() const { return busy_; }

    // CheckBox1 "Монолит"
    QCheckBox* CheckBox1;
    // Label4 "Толщина первого ЭИ, мк"
    QLabel* Label4;
    QLineEdit* Edit4;
    // Label1 "Толщина ЭИ, мк"
    QLabel* Label1;
    QLineEdit* Edit1;
    // Label2 "Количество ЭИ, включая нулевой"
    QLabel* Label2;
    QLineEdit* Edit2;
    // Label3 "Номер индикатора"
    QLabel* Label3;
    QLineEdit* Edit3;
    QLabel* Label5; // status of a programming run
    QLabel* Label6; // indicator type
    // LumColorPanel2 "Программировать"
    TLumColorPanel* LumColorPanel2;
    // LumColorPanel3 "Разрешить"
    TLumColorPanel* LumColorPanel3;
    // LumColorPanel4 "Запретить"
    TLumColorPanel* LumColorPanel4;
    // LumColorPanel5 "Проверить"
    TLumColorPanel* LumColorPanel5;
    // LumColorPanel6 "Справка"
    TLumColorPanel* LumColorPanel6;
    // LumColorPanel1 "Закрыть"
    TLumColorPanel* LumColorPanel1;
    QProgressBar* ProgressBar1;
    QLabel* Image1;
    QFrame* Bevel1;
    QFrame* Bevel2;

    void FormCreate();
    void CheckBox1Change();
    void LumColorPanel1Click();
    void LumColorPanel2Click();
    void LumColorPanel3Click();
    void LumColorPanel4Click();
    void LumColorPanel5Click();
    void LumColorPanel6Click();

protected:
    // The window stays while an operation runs: closing it would leave the operation talking to
    // the analyzer behind a hidden window.
    void reject() override;

private:
    // Runs one operation at a time: the buttons that start one, and "Закрыть", wait meanwhile.
    template <typename Operation>
    void RunAlone(Operation operation);
    ProgrammingEntries Entries() const;

    void SetRunStatus(const QString& text) override;
    void SetRunStatusColor(ColorValue color) override;
    void SetIndicatorType(const QString& text) override;
    void ShowRunProgress(bool visible) override;
    void SetRunProgress(int position) override;
    void AdvanceRunProgress() override;
    void RepaintWindow() override;

    ProgrammingContext context_;
    bool busy_ = false;
};

} // namespace analyzer
