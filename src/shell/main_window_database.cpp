/*
 * Builds the table view and connects the file, analyzer and pop-up items to the operations on
 * records. SetupDatabase creates the widgets, wires the items and finishes with a first refresh.
 * From then on a click slot asks ExchangeRunning and, if the link is idle, passes the shared
 * session to a function that does the work. Some pop-up items forward to the slot of the matching
 * menu item and so inherit its check.
 */
#include "shell/main_window.h"

#include "database/analyzer_load.h"
#include "database/analyzer_write.h"
#include "database/database_files.h"
#include "database/main_table.h"
#include "database/main_table_view.h"
#include "shell/text_edit_window.h"
#include "widgets/panel_pb.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace analyzer {

// The indicator table, the "Файл" menu and the loading and writing of records.
void TMain::SetupDatabase() {
    // The view comes first, since the layout and the connections below use it; Fedit must likewise
    // exist before MenuItem6 can be clicked.
    StringGrid1 = new MainTableView(session_, TableArea);
    auto* layout = new QVBoxLayout(TableArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StringGrid1);
    Fedit = new TFedit(session_, this);

    // The view tells whether a record was hit. PopupMenu1 holds the actions on one record,
    // PopupMenu2 the loading actions. popup() returns at once, unlike exec().
    connect(StringGrid1, &MainTableView::popupRequested, this,
            [this](bool recordMenu, const QPoint& at) {
                (recordMenu ? PopupMenu1 : PopupMenu2)->popup(at);
            });
    connect(StringGrid1, &MainTableView::columnHintChanged, PanelPB3, &TPanelPB::setCaption);
    // The signal that ChooseColor emits after a table colour has changed.
    connect(this, &TMain::TableColorsChanged, StringGrid1, &MainTableView::ApplyColors);

    // The slots take no argument; Qt drops the checked flag that triggered carries.
    const auto wire = [this](QAction* item, void (TMain::*handler)()) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, handler);
    };
    wire(MenuItem2, &TMain::MenuItem2Click);
    wire(MenuItem3, &TMain::MenuItem3Click);
    wire(MenuItem40, &TMain::MenuItem40Click);
    wire(MenuItem41, &TMain::MenuItem41Click);
    wire(MenuItem43, &TMain::MenuItem43Click);
    wire(MenuItem44, &TMain::MenuItem44Click);
    wire(MenuItem17, &TMain::MenuItem17Click);
    wire(MenuItem21, &TMain::MenuItem21Click);
    wire(MenuItem24, &TMain::MenuItem24Click);
    wire(MenuItem4, &TMain::MenuItem4Click);
    wire(MenuItem5, &TMain::MenuItem5Click);
    wire(MenuItem6, &TMain::MenuItem6Click);
    wire(MenuItem8, &TMain::MenuItem8Click);
    wire(MenuItem9, &TMain::MenuItem9Click);
    wire(MenuItem83, &TMain::MenuItem83Click);
    wire(MenuItem61, &TMain::MenuItem61Click);
    wire(MenuItem62, &TMain::MenuItem62Click);
    wire(MenuItem63, &TMain::MenuItem63Click);
    // "Считать индивидуальные данные" opens the single-record window, which comes with the
    // memory windows; until then the item stays disabled.
    MenuItem56->setEnabled(false);

    RefreshTable(session_);
}

// The menus stay live while an exchange waits for its reply; an item that would start another
// exchange, or change the table under a running load, does nothing until it has finished.
bool TMain::ExchangeRunning() {
    // Asked anew at each click and not stored, so the slots work again as soon as the link stops
    // being busy.
    return session_.link.Busy();
}

// SetAnalyzerItemsEnabled does not grey this item, so it can be clicked during an exchange and the
// check here is what holds it back. The click is dropped without a message and is not queued.
void TMain::MenuItem2Click() {
    if (!ExchangeRunning()) {
        SaveDatabase(session_);
    }
}

void TMain::MenuItem3Click() {
    if (!ExchangeRunning()) {
        LoadDatabase(session_);
    }
}

// Forwards to the slot above, whose check then covers this item too; a direct call to LoadDatabase
// would need a check of its own.
void TMain::MenuItem61Click() {
    MenuItem3Click();
}

void TMain::MenuItem40Click() {
    if (!ExchangeRunning()) {
        UpdateArchive(session_);
    }
}

void TMain::MenuItem41Click() {
    if (!ExchangeRunning()) {
        RestoreFromArchive(session_);
    }
}

void TMain::MenuItem43Click() {
    if (!ExchangeRunning()) {
        ClearDatabaseFile(session_);
    }
}

void TMain::MenuItem44Click() {
    if (!ExchangeRunning()) {
        ClearArchiveFile(session_);
    }
}

void TMain::MenuItem17Click() {
    if (!ExchangeRunning()) {
        ClearTableWindow(session_);
    }
}

void TMain::MenuItem83Click() {
    MenuItem17Click();
}

void TMain::MenuItem21Click() {
    if (!ExchangeRunning()) {
        // Done after the check, so a dropped click repaints nothing, and before the read begins.
        Repaint();
        ReadAnalyzerIntoTable(session_);
    }
}

// The same read as MenuItem21Click but without the repaint, which is why it repeats the check
// instead of forwarding.
void TMain::MenuItem62Click() {
    if (!ExchangeRunning()) {
        ReadAnalyzerIntoTable(session_);
    }
}

void TMain::MenuItem24Click() {
    if (!ExchangeRunning()) {
        LoadDatabaseAndAnalyzer(session_);
    }
}

void TMain::MenuItem63Click() {
    MenuItem24Click();
}

void TMain::MenuItem4Click() {
    if (!ExchangeRunning()) {
        FindIndicator(session_);
    }
}

void TMain::MenuItem5Click() {
    if (!ExchangeRunning()) {
        SetPipeWall(session_);
    }
}

void TMain::MenuItem6Click() {
    if (!ExchangeRunning()) {
        Fedit->EditSelectedRecord();
    }
}

void TMain::MenuItem8Click() {
    if (!ExchangeRunning()) {
        DeleteSelectedRecord(session_);
    }
}

// This item is also greyed while an exchange runs; the check still guards a call that arrives by
// another path.
void TMain::MenuItem9Click() {
    if (!ExchangeRunning()) {
        WriteSelectedRecordToAnalyzer(session_);
    }
}

} // namespace analyzer
