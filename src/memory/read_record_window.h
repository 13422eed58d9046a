#pragma once

#include "memory/single_record.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;

namespace analyzer {

class AnalyzerLink;
class Clock;
class Operator;
class TLumColorPanel;

// TReadRec, "ReadRec": one record page of the analyzer read by its number or found by an
// indicator's identification number, its fields shown in panels, or the page deleted. Created
// once and reused; its panels keep the last record shown.
class TReadRec final : public QDialog {
    Q_OBJECT

public:
    TReadRec(AnalyzerLink& link, Operator& op, Clock& clock, QWidget* mainWindow);

    // Reads the page numbered by text and shows it (also from the memory map).
    void ReadByNumber(const QString& text);
    // Searches the analyzer for an identification number and shows the page where it is; false
    // when it is not there or a link error stopped the search (left pending for the caller).
    bool SearchByIdNumber(int64_t idNumber);
    // Shows the panels of a used record page.
    void ShowRecord(const RecordPageView& view);

    // Controls named as in the window's design.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit1 = nullptr;                // the record number
    TLumColorPanel* LumColorPanel1 = nullptr;  // "+1"
    TLumColorPanel* LumColorPanel2 = nullptr;  // "-1"
    TLumColorPanel* LumColorPanel3 = nullptr;  // "Считать"
    TLumColorPanel* LumColorPanel4 = nullptr;  // "По идент. номеру"
    TLumColorPanel* LumColorPanel5 = nullptr;  // "Удалить"
    TLumColorPanel* LumColorPanel6 = nullptr;  // "Справка"
    TLumColorPanel* LumColorPanel7 = nullptr;  // "Закрыть"
    TLumColorPanel* LumColorPanel8 = nullptr;  // the analyzer's serial number
    TLumColorPanel* LumColorPanel9 = nullptr;  // the initialisation date
    TLumColorPanel* LumColorPanel10 = nullptr; // holds element 1's panel
    TLumColorPanel* LumColorPanel20 = nullptr; // identification number
    TLumColorPanel* LumColorPanel21 = nullptr; // date of manufacture
    TLumColorPanel* LumColorPanel22 = nullptr; // element count
    TLumColorPanel* LumColorPanel23 = nullptr; // element thickness
    TLumColorPanel* LumColorPanel24 = nullptr; // kind
    TLumColorPanel* LumColorPanel25 = nullptr; // first-element thickness
    // LumColorPanel11 to LumColorPanel19: elements 1 to 9.
    std::array<TLumColorPanel*, 9> ElementPanels{};

    // LumColorPanel1 "+1"
    void LumColorPanel1Click();
    // LumColorPanel2 "-1"
    void LumColorPanel2Click();
    // LumColorPanel3 "Считать"
    void LumColorPanel3Click();
    // LumColorPanel4 "По идент. номеру"
    void LumColorPanel4Click();
    // LumColorPanel5 "Удалить"
    void LumColorPanel5Click();
    // LumColorPanel6 "Справка"
    void LumColorPanel6Click();
    // LumColorPanel7 "Закрыть"
    void LumColorPanel7Click();

    // Whether an element panel shows red (activated) or green (intact).
    static bool ShowsActivated(const TLumColorPanel& panel);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void CreateControls();
    void SetElementColor(TLumColorPanel& panel, bool activated);
    // A refused number: Edit1 back to "0" and the code shown.
    void Refuse(int code);
    // "+1" and "-1": the field's number stepped, or refused.
    void StepNumber(RecordNumberStep (*step)(QStringView));

    AnalyzerLink& link_;
    Operator& op_;
    Clock& clock_;
    QWidget* mainWindow_;
};

} // namespace analyzer
