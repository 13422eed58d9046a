#include "database/database_files.h"
#include "database/main_table.h"
#include "database/main_table_view.h"
#include "database/merge_conflict_window.h"
#include "database/table_csv.h"
#include "database/text_edit_window.h"
#include "shell/main_window.h"
#include "shell/message_dialog.h"
#include "support/ui_events.h"
#include "widgets/lum_color_panel.h"
#include "widgets/panel_pb.h"

#include "analyzer_fixture.h"
#include "support/pipe_in_place.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace analyzer {
namespace {

using test::AnalyzerFixture;

class MainWindowDatabase : public ::testing::Test, public AnalyzerFixture {
protected:
    // Acts once the modal window shows what the condition waits for: a window asked again, its
    // last answer given, reopens with no event handled in between.
    static void whenShowing(QWidget& window, std::function<bool()> ready,
                            std::function<void()> act) {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &window, ready, act] {
            if (window.isVisible() && QApplication::activeModalWidget() == &window && ready()) {
                poll->stop();
                poll->deleteLater();
                act();
            }
        });
        poll->start(1);
    }

    std::unique_ptr<TMain> makeWindow() {
        auto window = std::make_unique<TMain>(
            clock, ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), {}));
        window->SetUnattended(true);
        window->session().link.SetPortRoots(Roots());
        return window;
    }
    // The main window at its usual size with five records loaded by Ctrl+L, as a person starts.
    std::unique_ptr<TMain> windowWithFiveRecords() {
        device.FillSample(5, 9);
        auto window = makeWindow();
        window->resize(1005, 632);
        EXPECT_TRUE(test::ShowActive(*window));
        test::PressKey(Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(window->session().database.IndicatorBase.FindFreeRow(), 6);
        return window;
    }
};

TEST_F(MainWindowDatabase, TableAndItemsAreWiredIn) {
    auto window = makeWindow();
    ASSERT_NE(window->StringGrid1, nullptr);
    EXPECT_EQ(window->StringGrid1->parentWidget(), window->TableArea);
    for (QAction* item :
         {window->Item("MenuItem2"),         window->Item("MenuItem3"),
          window->Item("MenuItem40"),        window->Item("MenuItem41"),
          window->Item("MenuItem43"),        window->Item("MenuItem44"),
          window->Item("MenuItem17"),        window->Item("MenuItem21"),
          window->Item("MenuItem24"),        window->Item("MenuItem4"),
          window->Item("MenuItem5"),         window->Item("MenuItem6"),
          window->Item("MenuItem8"),         window->Item("MenuItem9"),
          window->Item("MenuItem83"),        window->Item("MenuItem61"),
          window->Item("MenuItem62"),        window->Item("MenuItem63"),
          window->Item("MenuItemExportCsv"), window->Item("MenuItemMergeDatabase")}) {
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    }
    // "Считать индивидуальные данные" is the single-record window's, wired by the memory windows.
    EXPECT_TRUE(window->Item("MenuItem56")->isEnabled());
}

// A newcomer loads every record, annotates one, saves, quits, starts again and opens the data.
TEST_F(MainWindowDatabase, LoadAnnotateSaveQuitAndReopen) {
    device.FillSample(40, 9);
    IndicatorRecord annotated;
    {
        auto window = makeWindow();
        Session& s = window->session();
        window->Item("MenuItem21")->trigger();
        EXPECT_EQ(s.database.IndicatorBase.FindFreeRow(), 41);
        EXPECT_TRUE(s.database.UnsavedAnalyzerData);
        // Quitting now asks whether to save; with no answer the program stays.
        EXPECT_FALSE(window->CloseProgram());
        EXPECT_FALSE(dir.exists(QStringLiteral("Analyzer.ini")));

        SelectGridRow(s.ForDatabase(), 7);
        auto* fedit = window->findChild<TFedit*>();
        ASSERT_NE(fedit, nullptr);
        QTimer::singleShot(0, fedit, [&] {
            fedit->Edit1()->setText(QStringLiteral("колодец 7, задвижка"));
            fedit->Edit1()->returnPressed();
        });
        window->Item("MenuItem6")->trigger();
        annotated = s.database.IndicatorBase[s.database.SelectedRow];
        EXPECT_EQ(annotated.InfoText(), QStringLiteral("колодец 7, задвижка"));
        EXPECT_EQ(window->StringGrid1->model()->index(6, 6).data().toString(),
                  QStringLiteral(" колодец 7, задвижка"));

        window->Item("MenuItem2")->trigger(); // no file yet: saved without a question
        EXPECT_FALSE(s.database.UnsavedAnalyzerData);
        EXPECT_TRUE(window->CloseProgram());
        EXPECT_TRUE(dir.exists(QStringLiteral("Analyzer.ini")));
    }
    auto window = makeWindow();
    window->Item("MenuItem3")->trigger();
    Session& s = window->session();
    EXPECT_TRUE(s.database.DatabaseLoaded);
    EXPECT_EQ(s.database.IndicatorBase.FindFreeRow(), 41);
    bool found = false;
    for (int row = 1; row <= 40; ++row) {
        found = found || s.database.IndicatorBase[row] == annotated;
    }
    EXPECT_TRUE(found);
}

// The same day's work with the mouse and the keyboard: Ctrl+L, the table's pop-up menu on a
// line (the text, the wall thickness, finding a number, deleting), "Файл" → "Сохранить".
TEST_F(MainWindowDatabase, APersonWorksTheTableWithMouseAndKeyboard) {
    auto window = windowWithFiveRecords();
    Session& s = window->session();
    ASSERT_EQ(s.database.IndicatorBase.FindFreeRow(), 6);
    MainTableView& table = *window->StringGrid1;
    const auto line = [&](int gridRow) {
        return table.visualRect(table.model()->index(gridRow - 1, 2)).center();
    };
    // A right click on a grid line, then an item of the menu that opens.
    const auto choose = [&](int gridRow, const char* item) {
        EXPECT_TRUE(test::ClickOn(*table.viewport(), line(gridRow), Qt::RightButton));
        QMenu* menu = window->PopupMenu1->isVisible() ? window->PopupMenu1 : window->PopupMenu2;
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(test::ClickMenuItem(*menu, *window->Item(QLatin1String(item)))) << item;
    };

    test::OnNextModal([](QWidget& fedit) {
        EXPECT_TRUE(test::TypeInto(fedit, "Edit1", QStringLiteral("колодец 7")));
        EXPECT_TRUE(test::Click(fedit, "ButtonPaintBox3")); // "Сохранить"
    });
    choose(2, "MenuItem6"); // "Редактировать текстовую информацию"
    const int second = s.database.SelectedRow;
    EXPECT_EQ(s.database.IndicatorBase[second].InfoText(), QStringLiteral("колодец 7"));
    EXPECT_EQ(table.model()->index(1, 6).data().toString(), QStringLiteral(" колодец 7"));

    test::AnswerNextInput(QStringLiteral("12.5"));
    choose(2, "MenuItem5"); // "Задать толщину стенки трубы"
    EXPECT_DOUBLE_EQ(s.database.IndicatorBase[second].PipeWall, 12.5);

    const uint32_t fourth = s.database.IndicatorBase[s.database.RowMap[4]].IdNumber;
    test::AnswerNextInput(QString::number(fourth));
    choose(2, "MenuItem4"); // "Найти индикатор"
    EXPECT_EQ(table.currentIndex().row(), 3);

    window->SetUnattended(false); // the real question, answered with its button "Yes"
    test::OnNextModal([](QWidget& question) {
        auto* dialog = qobject_cast<TLumMessageDlgF*>(&question);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(test::ClickOn(*dialog->Button(2)));
    });
    const int first = s.database.RowMap[1];
    choose(1, "MenuItem8"); // "Удалить запись"
    window->SetUnattended(true);
    EXPECT_EQ(s.database.IndicatorBase[first].IdNumber, 0u);
    EXPECT_EQ(table.model()->index(4, 1).data().toString(), QString()); // four lines left

    ASSERT_TRUE(test::ShowActive(*window));
    QMenu* file = test::OpenMenuBarMenu(*window->menuBar(), QStringLiteral("Файл"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(test::ClickMenuItem(*file, *window->Item("MenuItem2"))); // "Сохранить ..."
    EXPECT_TRUE(dir.exists(QStringLiteral("Analyzer.Fbd")));
    EXPECT_FALSE(s.database.UnsavedAnalyzerData);

    // An empty line opens the load menu; Escape closes it.
    EXPECT_TRUE(test::ClickOn(*table.viewport(), line(8), Qt::RightButton));
    ASSERT_TRUE(window->PopupMenu2->isVisible());
    QTest::keyClick(window->PopupMenu2, Qt::Key_Escape);
    EXPECT_FALSE(window->PopupMenu2->isVisible());
}

// The table's pop-up menus without the mouse: the menu key (as X sends it, a context menu request
// of the keyboard) or Shift+F10 opens the menu of the current line at that line.
TEST_F(MainWindowDatabase, TheMenuKeyOrShiftF10OpensTheMenuOfTheCurrentLine) {
    auto window = windowWithFiveRecords();
    Session& s = window->session();
    ASSERT_EQ(s.database.IndicatorBase.FindFreeRow(), 6);
    ASSERT_TRUE(test::ShowActive(*window)); // the port search's window has gone
    MainTableView& table = *window->StringGrid1;
    table.setFocus();
    table.setCurrentIndex(table.model()->index(0, 1));
    test::PressKey(Qt::Key_Down);
    ASSERT_EQ(table.CurrentGridRow(), 2);

    test::OnNextModal([](QWidget& fedit) {
        EXPECT_TRUE(QTest::qWaitFor([&fedit] { return QApplication::activeWindow() == &fedit; }));
        test::PressKey(Qt::Key_A, Qt::ControlModifier);
        test::TypeKeys(*QApplication::focusWidget(), QStringLiteral("колодец 2"));
        test::PressKey(Qt::Key_Return);
    });
    test::PressKey(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->PopupMenu1));
    const QRect line = table.visualRect(table.currentIndex());
    EXPECT_TRUE(QRect(table.viewport()->mapToGlobal(line.topLeft()), line.size())
                    .contains(window->PopupMenu1->pos()));
    ASSERT_TRUE(test::ChooseByKeyboard(*window->PopupMenu1, *window->Item("MenuItem6")));
    EXPECT_EQ(s.database.IndicatorBase[s.database.RowMap[2]].InfoText(),
              QStringLiteral("колодец 2"));

    ASSERT_TRUE(test::ShowActive(*window));
    table.setFocus();
    test::PressKey(Qt::Key_End, Qt::ControlModifier); // the last line, empty
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0),
                              table.mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(&table, &menuKey);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->PopupMenu2));
    EXPECT_FALSE(window->PopupMenu1->isVisible());
    QTest::keyClick(window->PopupMenu2, Qt::Key_Escape);
    EXPECT_FALSE(window->PopupMenu2->isVisible());
}

// "Экспорт таблицы в CSV...": the table as the file the person names in the save dialog.
TEST_F(MainWindowDatabase, ExportWritesTheTableToTheFileChosenInTheDialog) {
    device.FillSample(12, 4);
    auto window = makeWindow();
    Session& s = window->session();
    window->Item("MenuItem21")->trigger();

    // In "Файл", just before "Выход".
    QStringList items;
    for (QAction* action : window->Menu("FileMenu")->actions()) {
        if (!action->isSeparator()) {
            items << action->text();
        }
    }
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.mid(items.size() - 2),
              (QStringList{QStringLiteral("Экспорт таблицы в CSV..."), QStringLiteral("Выход")}));

    const QString path = dir.file(QStringLiteral("таблица.csv"));
    const auto answerDialog = [](const QString& chosen) {
        QTimer::singleShot(0, [chosen] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Экспорт таблицы в CSV"));
            if (chosen.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(chosen);
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept
        });
    };
    answerDialog(path);
    window->Item("MenuItemExportCsv")->trigger();
    ASSERT_TRUE(dir.exists(QStringLiteral("таблица.csv")));
    EXPECT_EQ(dir.read(QStringLiteral("таблица.csv")), TableCsvBytes(s.database));
    EXPECT_EQ(window->PanelPB4->Caption(),
              QStringLiteral("Таблица экспортирована в файл ") + QFileInfo(path).fileName());

    // Cancelled: the file stays as it was.
    ClearTableWindow(s.ForDatabase());
    answerDialog(QString());
    window->Item("MenuItemExportCsv")->trigger();
    EXPECT_EQ(TableCsvRecordCount(s.database), 0);
    EXPECT_NE(dir.read(QStringLiteral("таблица.csv")), TableCsvBytes(s.database));
}

// Two computers' tables become one: "Файл" → "Объединить с файлом базы данных..." with the
// mouse, the file typed into the dialog, one conflict answered with a click and one with the
// keyboard, the summary read and closed, and the exit question that protects the result.
TEST_F(MainWindowDatabase, AnotherComputersFileIsMergedThroughTheMenuAndTheQuestions) {
    device.FillSample(6, 9);
    auto window = makeWindow();
    window->resize(1005, 632);
    ASSERT_TRUE(test::ShowActive(*window));
    Session& s = window->session();
    test::PressKey(Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(s.database.IndicatorBase.FindFreeRow(), 7);
    s.database.UnsavedAnalyzerData = false; // as if saved: only the merge may set it now

    // The other computer's copy: other notes on the first two indicators, one more indicator.
    IndicatorBase theirs = s.database.IndicatorBase;
    // The file's rows come in their order: table row 1's conflict is asked first.
    IndicatorRecord& first = s.database.IndicatorBase[1];
    IndicatorRecord& second = s.database.IndicatorBase[2];
    first.SetInfoTextBytes(QStringLiteral("наш колодец").toUtf8());
    first.PipeWall = 9.5;
    second.SetInfoTextBytes(QStringLiteral("второй").toUtf8());
    theirs[1].SetInfoTextBytes(QStringLiteral("их колодец").toUtf8());
    theirs[1].PipeWall = 10.0;
    theirs[2].SetInfoTextBytes(QStringLiteral("их второй").toUtf8());
    theirs[100] = test::SampleRecord(999999);
    test::TempProgramDir elsewhere;
    const QByteArray file = DatabaseFileBytes(theirs);
    elsewhere.write(QStringLiteral("B.Fbd"), file);
    const uint32_t firstNumber = first.IdNumber;

    // In "Файл", just after "Открыть файл базы данных".
    QStringList items;
    for (QAction* action : window->Menu("FileMenu")->actions()) {
        items << action->text();
    }
    EXPECT_EQ(items.indexOf(QStringLiteral("Объединить с файлом базы данных...")),
              items.indexOf(QStringLiteral("Открыть файл базы данных")) + 1);

    window->SetUnattended(false);
    QStringList summary;
    bool askedTwice = false;
    test::OnNextModal([&](QWidget& dialog) {
        ASSERT_NE(qobject_cast<QFileDialog*>(&dialog), nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Объединить с файлом базы данных"));
        test::OnNextModal([&](QWidget& question) {
            auto* conflict = qobject_cast<TMergeConflict*>(&question);
            ASSERT_NE(conflict, nullptr);
            EXPECT_EQ(conflict->windowTitle(), QStringLiteral("Расхождение данных"));
            EXPECT_EQ(conflict->Label1()->text(),
                      QStringLiteral("Индикатор № ") + QString::number(firstNumber) +
                          QStringLiteral(": текст и толщина стенки трубы различаются."));
            EXPECT_EQ(conflict->OursText(), QStringLiteral("наш колодец"));
            EXPECT_EQ(conflict->TheirsText(), QStringLiteral("их колодец"));
            EXPECT_EQ(conflict->OursWall(), QStringLiteral("9.50 мм"));
            EXPECT_EQ(conflict->TheirsWall(), QStringLiteral("10.00 мм"));
            // The same window asks the second question.
            whenShowing(
                *conflict,
                [conflict] { return conflict->TheirsText() == QStringLiteral("их второй"); },
                [&summary, &askedTwice, conflict] {
                    askedTwice = true;
                    test::OnNextModal([&](QWidget& message) {
                        auto* box = qobject_cast<TLumMessageDlgF*>(&message);
                        ASSERT_NE(box, nullptr);
                        summary = box->Lines();
                        EXPECT_TRUE(test::ClickOn(*box->Button(1))); // "Ok"
                    });
                    // Tab until the first answer is lit, Enter gives it: keep the table's text.
                    // The window manager gives the window that opens the keyboard.
                    ASSERT_TRUE(test::ShowActive(*conflict));
                    for (int tab = 0; tab < 4 && QApplication::focusWidget() != conflict->Button(1);
                         ++tab) {
                        test::PressKey(Qt::Key_Tab);
                    }
                    EXPECT_EQ(QApplication::focusWidget(), conflict->Button(1));
                    test::PressKey(Qt::Key_Return);
                });
            EXPECT_EQ(conflict->Button(2)->Text(), QStringLiteral("Взять из файла"));
            EXPECT_TRUE(test::ClickOn(*conflict->Button(2)));
        });
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(test::TypeInto(*name, elsewhere.file(QStringLiteral("B.Fbd"))));
        // The completer's list of names that match closes with Escape, as a person closes it.
        if (QWidget* list = QApplication::activePopupWidget()) {
            QTest::keyClick(list, Qt::Key_Escape);
        }
        QTest::keyClick(name, Qt::Key_Return);
    });
    QMenu* fileMenu = test::OpenMenuBarMenu(*window->menuBar(), QStringLiteral("Файл"));
    ASSERT_NE(fileMenu, nullptr);
    ASSERT_TRUE(test::ClickMenuItem(*fileMenu, *window->Item("MenuItemMergeDatabase")));

    EXPECT_TRUE(askedTwice);
    EXPECT_EQ(first.InfoText(), QStringLiteral("их колодец"));
    EXPECT_EQ(first.PipeWall, 10.0);
    EXPECT_EQ(second.InfoText(), QStringLiteral("второй"));
    EXPECT_EQ(s.database.IndicatorBase[7].IdNumber, 999999u);
    EXPECT_EQ(summary, (QStringList{QStringLiteral("Объединение с файлом B.Fbd завершено."),
                                    QStringLiteral("Новых: 1"), QStringLiteral("Обновлено: 1"),
                                    QStringLiteral("Без изменений: 5"),
                                    QStringLiteral("Устаревших в файле: 0"),
                                    QStringLiteral("С расхождениями: 2 (взято из файла: 1)")}));
    EXPECT_TRUE(window->PanelPB4->Caption().startsWith(
        QStringLiteral("Объединено: новых: 1, обновлено: 1")));
    EXPECT_EQ(window->StringGrid1->model()
                  ->index(GridRowOfTableRow(s.ForDatabase(), 1) - 1, 6)
                  .data()
                  .toString(),
              QStringLiteral(" их колодец"));
    EXPECT_EQ(elsewhere.read(QStringLiteral("B.Fbd")), file);
    EXPECT_FALSE(dir.exists(QStringLiteral("Analyzer.Fbd")));

    // The merged table is unsaved: quitting asks, and Cancel keeps the program running.
    EXPECT_TRUE(s.database.UnsavedAnalyzerData);
    QStringList exitQuestion;
    test::OnNextModal([&](QWidget& message) {
        auto* box = qobject_cast<TLumMessageDlgF*>(&message);
        ASSERT_NE(box, nullptr);
        exitQuestion = box->Lines();
        EXPECT_TRUE(test::ClickOn(*box->Button(4))); // "Cancel"
    });
    EXPECT_FALSE(window->CloseProgram());
    ASSERT_FALSE(exitQuestion.isEmpty());
    EXPECT_EQ(exitQuestion[0],
              QStringLiteral("Завершение работы программы. Файл базы данных не был загружен."));
    window->SetUnattended(true);
}

// The status panels whose text is empty or their own name, which is what a panel draws then.
std::string panelsShowingTheirName(const TMain& window) {
    QStringList names;
    for (const TPanelPB* panel :
         {window.PanelPB1, window.PanelPB2, window.PanelPB3, window.PanelPB4}) {
        if (panel->Caption().isEmpty() || panel->Caption() == panel->objectName()) {
            names << panel->objectName();
        }
    }
    return names.join(' ').toStdString();
}

// Every database item, with files missing, with the table empty and full, with the analyzer
// there and gone, every question declined and every input cancelled: no status panel is left
// showing its own name.
TEST_F(MainWindowDatabase, NoOperationLeavesAPanelShowingItsName) {
    device.FillSample(5, 9);
    auto window = makeWindow();
    window->SetUnattended(false);
    window->show();
    QApplication::processEvents();
    // Closes every message, question, input box and window the items open, without a button.
    QTimer decliner;
    QObject::connect(&decliner, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    });
    decliner.start(5);
    const auto walk = [&](const char* stage, std::initializer_list<const char*> items) {
        for (const char* item : items) {
            window->Item(item)->trigger();
            EXPECT_EQ(panelsShowingTheirName(*window), "") << stage << ", after " << item;
        }
    };
    // The file items and the load menu; the record menu opens only on a line with a record.
    const auto fileItems = {"MenuItem3",         "MenuItem41",           "MenuItem2",  "MenuItem40",
                            "MenuItem43",        "MenuItem44",           "MenuItem17", "MenuItem61",
                            "MenuItemExportCsv", "MenuItemMergeDatabase"};
    const auto recordItems = {"MenuItem4", "MenuItem5", "MenuItem6",
                              "MenuItem8", "MenuItem9", "MenuItem83"};
    walk("no files, empty table", fileItems);

    walk("loading", {"MenuItem21", "MenuItem2", "MenuItem40"});
    ASSERT_EQ(window->session().database.IndicatorBase.FindFreeRow(), 6);
    ASSERT_TRUE(dir.exists(QStringLiteral("Analyzer.Fbd")));
    SelectGridRow(window->session().ForDatabase(), 2);
    walk("records, analyzer present", recordItems);
    walk("files and records", fileItems);

    walk("reloading", {"MenuItem61", "MenuItem62"});
    SelectGridRow(window->session().ForDatabase(), 2);
    server->Vanish();
    walk("analyzer gone", {"MenuItem21", "MenuItem24", "MenuItem62", "MenuItem63"});
    walk("analyzer gone", recordItems);
}

// What the program writes on its standard error stream (its messages when unattended) while
// step runs.
QString StandardErrorOf(const std::function<void()>& step) {
    std::fflush(stderr);
    QTemporaryFile capture;
    if (!capture.open()) {
        return QStringLiteral("<no capture>");
    }
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    step();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return QString::fromUtf8(capture.readAll());
}

// "Открыть файл базы данных" on a pipe named Analyzer.Fbd waited for a writer for ever; now a
// pipe or a folder there is told as not read, and the table stays as it was.
TEST_F(MainWindowDatabase, OpeningADatabaseThatIsAPipeOrAFolderTellsAndWaitsForNothing) {
    auto window = makeWindow();
    Session& s = window->session();
    s.database.IndicatorBase[1].IdNumber = 4711;
    s.database.IndicatorBase[1].MadeDate = {20, 1, 1};
    const QString path = dir.file(QStringLiteral("Analyzer.Fbd"));
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        std::unique_ptr<test::PipeInPlace> fifo;
        if (pipe) {
            fifo = std::make_unique<test::PipeInPlace>(path);
            ASSERT_TRUE(fifo->Created());
        } else {
            ASSERT_TRUE(QDir().mkdir(path));
        }
        const QString told = StandardErrorOf([&] { window->Item("MenuItem3")->trigger(); });
        EXPECT_TRUE(told.contains(QStringLiteral("Ошибка чтения файла ") + path))
            << told.toStdString();
        EXPECT_TRUE(told.contains(pipe ? QStringLiteral("это не обычный файл, а именованный канал")
                                       : QStringLiteral("это не обычный файл, а папка")))
            << told.toStdString();
        EXPECT_EQ(s.database.IndicatorBase[1].IdNumber, 4711u);
        EXPECT_FALSE(s.database.DatabaseLoaded);
        if (fifo) {
            EXPECT_FALSE(fifo->Rescued()) << "the open waited on the pipe";
            fifo.reset();
            QFile::remove(path);
        } else {
            QDir().rmdir(path);
        }
    }
}

// A clock that skips the operations' pauses, as the tests' clock does, and notes for each whether
// the status panel got painted during it: a repaint asked for at its start must reach the screen
// before it ends.
class PaintWatchingClock final : public Clock {
public:
    int64_t monotonicMs() const override { return real_.monotonicMs(); }
    void sleepStep() override { real_.sleepStep(); }
    void pause(int milliseconds) override { pauses.push_back({milliseconds, false}); }
    void pauseResponsively(int milliseconds, const std::function<void()>& meanwhile) override {
        const int before = paints;
        if (watched != nullptr) {
            watched->update();
        }
        if (meanwhile) {
            meanwhile();
        }
        pauses.push_back({milliseconds, paints > before});
    }
    QDate localDate() const override { return real_.localDate(); }

    struct Pause {
        int ms;
        bool painted;
    };
    std::vector<Pause> pauses;
    QWidget* watched = nullptr;
    int paints = 0;

private:
    SystemClock real_;
};

// The load's own pauses (a second to read the count, a second before the analysis) keep the
// main window painting, as the exchange's waits do.
TEST_F(MainWindowDatabase, TheLoadsOwnPausesKeepTheWindowPainting) {
    device.FillSample(5, 9);
    PaintWatchingClock watching;
    TMain window(watching, ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), {}));
    window.SetUnattended(true);
    window.session().link.SetPortRoots(Roots());
    ASSERT_TRUE(test::ShowActive(window));
    struct PaintCounter : QObject {
        explicit PaintCounter(int& count) : count_(count) {}
        bool eventFilter(QObject*, QEvent* event) override {
            count_ += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
        int& count_;
    } counter(watching.paints);
    window.PanelPB4->installEventFilter(&counter);
    watching.watched = window.PanelPB4;

    test::PressKey(Qt::Key_L, Qt::ControlModifier); // "Считать данные из анализатора"
    ASSERT_EQ(window.session().database.IndicatorBase.FindFreeRow(), 6);
    int longPauses = 0;
    for (const auto& pause : watching.pauses) {
        if (pause.ms >= 1000) {
            ++longPauses;
            EXPECT_TRUE(pause.painted) << "a pause of " << pause.ms << " ms painted nothing";
        }
    }
    EXPECT_GE(longPauses, 2);
}

} // namespace
} // namespace analyzer
