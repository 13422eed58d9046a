#pragma once

#include "link/port_access.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace analyzer {

class PortDirectory;
class TLumColorPanel;

// "Последовательные порты": the serial ports present, one name per line.
class TForm1 : public QDialog {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // Lists the ports of the directory's last enumeration and the ports of its map whose device
    // is gone, each with its state: free, busy (and who holds it, where the system tells), no
    // permission (and the group), absent. Ports this user may not open get a word on access
    // rights, and refused lines of the port map file are named. No port is opened: opening one
    // toggles its modem lines, which can reset the device attached to it.
    void ShowPorts(const PortDirectory& directory, const UserIdentity& user = CurrentUser());

    QPlainTextEdit* Memo1;
    // LumColorPanel1 "Закрыть"
    TLumColorPanel* LumColorPanel1;
    QLabel* LabelAccess; // what keeps ports from use: access rights, refused port map lines

private:
    void LumColorPanel1Click();
};

} // namespace analyzer
