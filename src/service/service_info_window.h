#pragma once

#include "service/service_info.h"

#include <QDialog>

class QAction;
class QMenuBar;
class QTableWidget;

namespace analyzer {

// "Служебная информация анализатора": the service list in two columns, each text in its own
// colour. Opened modally at the end of a complete reading.
class TServInfo2 : public QDialog {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 635;
    static constexpr int ClientHeight = 408;
    static constexpr int RowHeight = 20;

    explicit TServInfo2(QWidget* parent = nullptr);

    // Puts the list into the grid, line by line.
    void ShowList(const ServiceList& list);
    // Centred on the main window, modal, until closed.
    void Open();

    QMenuBar* MainMenu1;
    QAction* MenuItem1; // "Закрыть"
    QTableWidget* StringGrid1;

private:
    void MenuItem1Click();
};

} // namespace analyzer
