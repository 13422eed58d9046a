#pragma once

#include "adapter/adapter_configuration.h"
#include "adapter/adapter_context.h"
#include "adapter/adapter_view.h"
#include "util/colors.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

namespace analyzer {

class TLumColorPanel;

// Config "Конфигурирование ПКТ-485А": reads an RS485 interface device through the analyzer and
// writes its address, speed and exchange mode. Created once; keeps its entries, its lines and
// its colour between showings.
class TConfig final : public QDialog, private AdapterView {
    Q_OBJECT

public:
    // Red while the device is not known to be in its configuration mode, green while it is.
    static constexpr ColorValue NormalColor = 0x6F7EEA;
    static constexpr ColorValue ConfigurationColor = 0x82D784;

    explicit TConfig(const AdapterContext& context, QWidget* parent = nullptr);

    // MenuItem86 "Режим конфигурирования ПКТ-485А": shows the window modally over its parent.
    void ShowModal();
    ColorValue WindowColor() const { return windowColor_; }

    void LumColorPanel1Click(); // "Разрешить"
    void LumColorPanel2Click(); // "Запретить"
    void LumColorPanel4Click(); // "Проверить"
    void LumColorPanel5Click(); // "Считать"
    void LumColorPanel7Click(); // "Записать"
    void LumColorPanel6Click(); // "Справка"
    void LumColorPanel3Click(); // "Закрыть"

    QLabel* Label2 = nullptr; // "Данные ПКТ-485А"
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* Label3 = nullptr; // "Конфигурационные установки"
    QLabel* Label4 = nullptr; // "Адрес"
    QLineEdit* Edit1 = nullptr;
    QLabel* Label5 = nullptr; // "Скорость"
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label6 = nullptr; // "Обмен данными"
    QComboBox* ComboBox2 = nullptr;
    TLumColorPanel* LumColorPanel1 = nullptr;
    TLumColorPanel* LumColorPanel2 = nullptr;
    TLumColorPanel* LumColorPanel4 = nullptr;
    TLumColorPanel* LumColorPanel5 = nullptr;
    TLumColorPanel* LumColorPanel7 = nullptr;
    TLumColorPanel* LumColorPanel6 = nullptr;
    TLumColorPanel* LumColorPanel3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QFrame* Bevel3 = nullptr;

private:
    void FormCreate();
    void CreateControls();
    void CreateButtons();
    // Runs one operation; a click that arrives while another one waits for the analyzer is
    // dropped, so two conversations never mix.
    template <typename Operation>
    void RunOperation(Operation operation);

    // AdapterView
    void ClearDeviceLines() override;
    void AddDeviceLine(const QString& line) override;
    void SetProgressMax(int maximum) override;
    void SetProgressPosition(int position) override;
    void AdvanceProgress() override;
    void ShowConfigurationMode(bool on) override;

    AdapterContext context_;
    AdapterConfiguration configuration_;
    ColorValue windowColor_ = NormalColor;
    bool running_ = false;
};

} // namespace analyzer
