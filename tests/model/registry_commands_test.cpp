/*
 * Exercises the registry commands on the registry that the fixture connects: registering order
 * files, refreshing a row from its file, deleting rows while keeping, recycling or archiving their
 * files, sorting, prefix search and clearing, plus the bin helpers these deletions use. Orders are
 * written with SaveOrder, found in the table with GoTo and listed with Rows. Every message the
 * commands give lands in TScriptedMessages instead of a dialog, so a test clears it before the
 * step it checks and then reads Texts or Shown. Several tests also cover failures from the store
 * itself: a full disk, a second program copy and a dropped server connection.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "model/file_moves.h"
#include "model/registry_commands.h"
#include "platform/db/database.h"
#include "support/file_size_limit.h"
#include "support/registry_fixture.h"

namespace {

class RegistryCommands : public TRegistryFixture
{
protected:
    TScriptedMessages& Messages() { return TScriptedMessages::Current(); }
    // A missing row gives a marker text instead of an assertion failure, so an expectation shows
    // what was found; a found row leaves the cursor on it.
    QString Field(const QString& no, const char* field)
    {
        return GoTo(no) ? Registry().FieldByName(QString::fromLatin1(field)).AsString() : QStringLiteral("<нет>");
    }
    // The note exists only in the registry, which lets the tests see whether re-registering or
    // refreshing keeps what the user typed.
    void SetNote(const QString& no, const QString& note)
    {
        ASSERT_TRUE(GoTo(no));
        Registry().Edit();
        Registry().FieldByName(QStringLiteral("Note")).SetAsString(note);
        Registry().Post();
    }
    static QStringList Files(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(RegistryCommands, RegistersEachFileOrSaysWhyNot)
{
    // Six files, each a different case: a full order in the orders folder, one without a number,
    // one whose number differs from A-1 only in letter case, a file that is not an order, one in a
    // subfolder and one outside the orders folder.
    const QString first = SaveOrder(InOrders(QStringLiteral("A-1.kfo370")),
                                    {QStringLiteral("A-1"), QStringLiteral("Иванов"), QStringLiteral("Дом"), QDate(2026, 11, 3), 2});
    const QString unnumbered = SaveOrder(QStringLiteral("none.kfo370"), QString());
    const QString again = SaveOrder(QStringLiteral("again.kfo370"), QStringLiteral("a-1"));
    QFile broken(InOrders(QStringLiteral("broken.kfo370")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an order");
    broken.close();
    const QString inSub = SaveOrder(QStringLiteral("Sub/Б-2.kfo370"), QStringLiteral("Б-2"));
    const QString outside = SaveOrder(Dir.filePath(QStringLiteral("elsewhere/C-3.kfo370")), {QStringLiteral("C-3")});

    QList<int> heard;
    // The callback hears each index in turn, the broken file included, and returning true lets the
    // run go on; three rows are added.
    EXPECT_EQ(RegisterOrderFiles(Registry(), {first, unnumbered, again, broken.fileName(), inSub, outside},
                                 [&](int index) {
                                     heard << index;
                                     return true;
                                 }),
              3);
    EXPECT_EQ(heard, (QList<int>{0, 1, 2, 3, 4, 5}));
    const QStringList texts = Messages().Texts();
    // The damaged file: the loader's own words, ending with its load failure.
    ASSERT_GE(texts.size(), 3) << texts.join(QLatin1Char('|')).toStdString();
    // Messages come in file order: the unnumbered file first, then the number already registered
    // in another letter case.
    EXPECT_EQ(texts[0], QStringLiteral("Загружаемый заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера."));
    EXPECT_EQ(texts[1], QStringLiteral("Загружаемый заказ № a-1 уже существует\r\nв реестре заказов, Вы можете только\r\nобновить данные!"));
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Ошибка загрузки заказа!"))) << texts.last().toStdString();

    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("A-1"), QStringLiteral("C-3"), QStringLiteral("Б-2")}));
    // A file in the orders folder is stored upper-cased and relative, after a % sign, a subfolder
    // keeping the native separator; a file outside is stored as its whole path, upper-cased.
    EXPECT_EQ(Field(QStringLiteral("A-1"), "OrderFile"), QStringLiteral("%A-1.KFO370"));
    EXPECT_EQ(Field(QStringLiteral("Б-2"), "OrderFile"), QStringLiteral("%SUB/Б-2.KFO370").replace(QLatin1Char('/'), QDir::separator()));
    EXPECT_EQ(Field(QStringLiteral("C-3"), "OrderFile"), outside.toUpper());
    // The date is stored as text in day.month.year form.
    EXPECT_EQ(Field(QStringLiteral("A-1"), "RegDate"), QDate(2026, 11, 3).toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(Field(QStringLiteral("A-1"), "Customer"), QStringLiteral("Иванов"));
    EXPECT_EQ(Field(QStringLiteral("A-1"), "Phone"), QStringLiteral("123-45-67"));
    EXPECT_EQ(Field(QStringLiteral("A-1"), "Address"), QStringLiteral("ул. Садовая, 1"));
    EXPECT_EQ(Field(QStringLiteral("A-1"), "Currency"), QStringLiteral("1"));
    ASSERT_TRUE(GoTo(QStringLiteral("A-1")));
    // The fifth value given to SaveOrder, 2 here, yields a cost of 200, as 3 yields 300 in the
    // refresh test.
    EXPECT_EQ(Registry().FieldByName(QStringLiteral("Cost")).AsCurrency(), TMoney::Parse(QStringLiteral("200")));

    // Registering an order again reports it and leaves its row as it was; refreshing is the way.
    SetNote(QStringLiteral("A-1"), QStringLiteral("срочно"));
    SaveOrder(first, {QStringLiteral("A-1"), QStringLiteral("Петров")});
    Messages().Clear();
    // The file now names another customer, yet the row is not touched and a single message is
    // given.
    EXPECT_EQ(RegisterOrderFiles(Registry(), {first}), 0);
    EXPECT_EQ(Messages().Texts().size(), 1);
    EXPECT_EQ(Field(QStringLiteral("A-1"), "Customer"), QStringLiteral("Иванов"));
    EXPECT_EQ(Field(QStringLiteral("A-1"), "Note"), QStringLiteral("срочно"));
}

TEST_F(RegistryCommands, RefreshesARowFromItsFileUnlessTheNumberChanged)
{
    const QString file = SaveOrder(QStringLiteral("A-1.kfo370"), QStringLiteral("A-1"));
    ASSERT_EQ(RegisterOrderFiles(Registry(), {file}), 1);
    SetNote(QStringLiteral("A-1"), QStringLiteral("срочно"));

    SaveOrder(file, {QStringLiteral("A-1"), QStringLiteral("Петров"), QStringLiteral("Дача"), QDate(2026, 12, 24), 3});
    // Refreshing copies the file's data into the row but keeps the registry's own note and file
    // reference.
    EXPECT_TRUE(RefreshRegistryRow(Registry(), QStringLiteral("A-1")));
    EXPECT_EQ(Field(QStringLiteral("A-1"), "Customer"), QStringLiteral("Петров"));
    EXPECT_EQ(Field(QStringLiteral("A-1"), "Object"), QStringLiteral("Дача"));
    EXPECT_EQ(Field(QStringLiteral("A-1"), "Note"), QStringLiteral("срочно"));
    EXPECT_EQ(Field(QStringLiteral("A-1"), "OrderFile"), QStringLiteral("%A-1.KFO370"));
    ASSERT_TRUE(GoTo(QStringLiteral("A-1")));
    EXPECT_EQ(Registry().FieldByName(QStringLiteral("Cost")).AsCurrency(), TMoney::Parse(QStringLiteral("300")));
    EXPECT_TRUE(Messages().Texts().isEmpty());

    // Another number in the file, even in another letter case: the row stays and must be registered anew.
    SaveOrder(file, {QStringLiteral("a-1"), QStringLiteral("Сидоров")});
    // Only the letter case differs, and still the refresh is refused and the row keeps its last
    // data.
    EXPECT_FALSE(RefreshRegistryRow(Registry(), QStringLiteral("A-1")));
    EXPECT_EQ(Messages().Texts(),
              QStringList{QStringLiteral("Изменился номер заказ, обновить данные невозможно!\r\nПеререгистрируйте заказ.")});
    EXPECT_EQ(Field(QStringLiteral("A-1"), "Customer"), QStringLiteral("Петров"));

    Messages().Clear();
    ASSERT_TRUE(QFile::remove(file));
    // A file that is gone is reported with its number and path, and the row stays.
    EXPECT_FALSE(RefreshRegistryRow(Registry(), QStringLiteral("A-1")));
    ASSERT_EQ(Messages().Texts().size(), 1);
    EXPECT_TRUE(Messages().Texts()[0].startsWith(QStringLiteral("Невозможно найти файл заказа № A-1!\r\nФайл: ")));
}

// Three marked rows go in marking order; their files stay, or go to the recycle folder under
// names without extension and forbidden characters.
TEST_F(RegistryCommands, DeletesMarkedRowsAndKeepsOrRecyclesTheirFiles)
{
    // Each round clears the registry and the recycle folder so that the second round does not meet
    // the first one's rows or files.
    for (const TRegistryFiles files : {TRegistryFiles::Keep, TRegistryFiles::Recycle}) {
        SCOPED_TRACE(files == TRegistryFiles::Keep ? "keep" : "recycle");
        ASSERT_TRUE(ClearRegistry(Registry()));
        QDir(StartConfig().RecycleDir).removeRecursively();
        const QStringList names{QStringLiteral("1.kfo370"), QStringLiteral("2(a).kfo370"), QStringLiteral("3.x.kfo370"),
                                QStringLiteral("4.kfo370")};
        QStringList paths;
        for (const QString& name : names)
            paths << SaveOrder(name, name.left(1));
        ASSERT_EQ(RegisterOrderFiles(Registry(), paths), 4);
        Messages().Clear();

        const QStringList marked{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")};
        EXPECT_EQ(DeleteRegistryRows(Registry(), marked, files), 3);
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("4")});
        EXPECT_TRUE(Messages().Texts().isEmpty()) << Messages().Texts().join(QLatin1Char('|')).toStdString();
        if (files == TRegistryFiles::Keep) {
            EXPECT_EQ(Files(OrdersDir()).size(), 4);
            // Keeping the files means the recycle folder is never even made.
            EXPECT_FALSE(QFileInfo::exists(StartConfig().RecycleDir));
        } else {
            EXPECT_EQ(Files(OrdersDir()), QStringList{QStringLiteral("4.kfo370")});
            // The extension becomes .kfo, and brackets and the inner dot become underscores.
            EXPECT_EQ(Files(StartConfig().RecycleDir),
                      (QStringList{QStringLiteral("1.kfo"), QStringLiteral("2_a_.kfo"), QStringLiteral("3_x.kfo")}));
        }
    }
}

TEST_F(RegistryCommands, ArchivesEvenWhenTheFileIsGoneAndNamesAroundTakenNames)
{
    const QString gone = SaveOrder(QStringLiteral("gone.kfo370"), QStringLiteral("1"));
    const QString kept = SaveOrder(QStringLiteral("A.12.kfo370"), QStringLiteral("2"));
    ASSERT_EQ(RegisterOrderFiles(Registry(), {gone, kept}), 2);
    // The first order's file is deleted, and the archive already holds a file under the name the
    // second one will get.
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_TRUE(QDir().mkpath(StartConfig().ArchiveDir));
    QFile taken(QDir(StartConfig().ArchiveDir).filePath(QStringLiteral("A_12.kfo")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("older");
    taken.close();

    // Both rows go even though one file is missing; a single warning names that file.
    EXPECT_EQ(DeleteRegistryRows(Registry(), QStringList{QStringLiteral("1"), QStringLiteral("2")}, TRegistryFiles::Archive), 2);
    EXPECT_TRUE(Rows().isEmpty());
    ASSERT_EQ(Messages().Shown().size(), 1u);
    EXPECT_EQ(Messages().Shown().front().Kind, QStringLiteral("Warning"));
    EXPECT_TRUE(Messages().Shown().front().Text.startsWith(
        QStringLiteral("Заказ не был помещен в архив,\r\nт.к. не найден соответствующий ему файл:\r\n")));
    EXPECT_TRUE(Messages().Shown().front().Text.contains(QStringLiteral("GONE.KFO370"), Qt::CaseInsensitive));
    // The newcomer takes a counted name, A_12~1, and the older archived file keeps its contents.
    EXPECT_EQ(Files(StartConfig().ArchiveDir), (QStringList{QStringLiteral("A_12.kfo"), QStringLiteral("A_12~1.kfo")}));
    EXPECT_FALSE(QFileInfo::exists(kept));
    QFile older(taken.fileName());
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older"));
}

// The registry's store on a disk that fills up: its log is emptied as the rows go in, so that a
// run fits where the rows fit; when even they do not, the run stops at the first row refused,
// says which file lacks room, and counts exactly the rows stored.
TEST_F(RegistryCommands, ARegistrationThatRunsOutOfRoomStopsWithTheRowsStored)
{
#ifdef Q_OS_UNIX
    TDatabase* store = Registry().DatabaseObject();
    ASSERT_NE(store, nullptr);
    if (store->Engine() != TDatabaseEngine::Sqlite)
        GTEST_SKIP() << "the size limit holds files, not a server";
    QStringList first;
    QStringList second;
    // Two batches of sixty orders: A- numbers for the run that must fit and B- numbers for the one
    // that must not.
    for (int i = 0; i < 60; ++i) {
        first << SaveOrder(QStringLiteral("a%1.kfo370").arg(i), QStringLiteral("A-%1").arg(i));
        second << SaveOrder(QStringLiteral("b%1.kfo370").arg(i), QStringLiteral("B-%1").arg(i));
    }
    const QString file = store->FilePath();
    // Measured afresh at each call, so each limit counts from the store's size at that moment.
    const auto size = [&] { return QFileInfo(file).size(); };
    Messages().Clear();
    {
        // About a dozen kilobytes of log a row: sixty rows would need some 700 kB of log unemptied.
        TFileSizeLimit limit(static_cast<rlim_t>(size() + 300 * 1024 + 123));
        EXPECT_EQ(RegisterOrderFiles(Registry(), first), 60);
    }
    EXPECT_TRUE(Messages().Texts().isEmpty()) << Messages().Texts().join(QLatin1Char('|')).toStdString();
    // The log stays below the room the first limit left, which shows it was emptied during the
    // run.
    EXPECT_LT(QFileInfo(file + QStringLiteral("-wal")).size(), 300 * 1024);

    int added = -1;
    {
        // Room for only a few kilobytes more, so the run is expected to stop before all sixty
        // rows.
        TFileSizeLimit limit(static_cast<rlim_t>(size() + 4096 + 123));
        added = RegisterOrderFiles(Registry(), second);
    }
    EXPECT_GE(added, 0);
    EXPECT_LT(added, 60);
    // One message for the whole run: the refused row stops it rather than each later file failing
    // again.
    ASSERT_EQ(Messages().Texts().size(), 1) << Messages().Texts().join(QLatin1Char('|')).toStdString();
    const QString message = Messages().Texts().front();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Ошибка добавления заказа в реестр!\r\n("))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(file))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("нет места на диске"))) << message.toStdString();
    // What the count says is what the store holds, read afresh.
    ASSERT_TRUE(ReloadRegistry(Registry()));
    // Rows reread from the store must match the count: the first batch plus exactly the B- rows
    // reported added.
    EXPECT_EQ(Rows().size(), 60 + added);
    EXPECT_EQ(Rows().filter(QStringLiteral("B-")).size(), added);
#else
    GTEST_SKIP() << "needs a file size limit";
#endif
}

// A file that cannot go to the bin keeps its row: the order is neither lost to the registry nor
// to its folder, and the message says why in words.
TEST_F(RegistryCommands, ARowStaysWhenItsFileCannotBeMoved)
{
    for (const TRegistryFiles files : {TRegistryFiles::Archive, TRegistryFiles::Recycle}) {
        const bool archive = files == TRegistryFiles::Archive;
        SCOPED_TRACE(archive ? "archive" : "recycle");
        ASSERT_TRUE(ClearRegistry(Registry()));
        const QString path = SaveOrder(QStringLiteral("REF-02.kfo370"), QStringLiteral("REF-02"));
        ASSERT_EQ(RegisterOrderFiles(Registry(), {path}), 1);
        // The bin's place is taken by a plain file: no folder can be made there.
        const QString bin = archive ? StartConfig().ArchiveDir : StartConfig().RecycleDir;
        // The bin folder is removed first so that a plain file can take its name.
        QDir(bin).removeRecursively();
        QFile blocker(bin);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Messages().Clear();

        // No row is deleted and the file stays in its folder; the one message names the file, the
        // bin and the cause.
        EXPECT_EQ(DeleteRegistryRows(Registry(), {QStringLiteral("REF-02")}, files), 0);
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("REF-02")});
        EXPECT_TRUE(QFileInfo::exists(path));
        ASSERT_EQ(Messages().Texts().size(), 1);
        const QString message = Messages().Texts().front();
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("Ошибка переноса файла\r\n%1\r\nв ").arg(QDir::toNativeSeparators(path))))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("!\r\n(на месте папки %1 лежит файл)\r\nЗаказ остается в реестре.")
                                         .arg(QDir::toNativeSeparators(bin))))
            << message.toStdString();
        // The blocking file is removed so that the bin's place is free again after the round.
        QFile::remove(bin);
    }
}

// A number longer than the registry keeps would be cut and could meet another: it is refused.
TEST_F(RegistryCommands, ANumberLongerThanTheRegistryKeepsIsRefused)
{
    // Thirty-one characters, one more than the thirty the registry keeps.
    const QString longer = QStringLiteral("1234567890123456789012345678901");
    const QString path = SaveOrder(QStringLiteral("long.kfo370"), longer);
    Messages().Clear();
    EXPECT_EQ(RegisterOrderFiles(Registry(), {path}), 0);
    EXPECT_TRUE(Rows().isEmpty());
    ASSERT_EQ(Messages().Texts().size(), 1);
    EXPECT_TRUE(Messages().Texts().front().startsWith(
        QStringLiteral("Номер заказа «%1» длиннее 30 символов, которые хранит реестр заказов!").arg(longer)))
        << Messages().Texts().front().toStdString();
}

TEST_F(RegistryCommands, StoredReferencesResolveAgainstTheOrdersFolderInAnyLetterCase)
{
    const QString file = SaveOrder(QStringLiteral("Sub/Заказ-7.kfo370"), QStringLiteral("7"));
    const QString outside = SaveOrder(Dir.filePath(QStringLiteral("Other/x.kfo370")), {QStringLiteral("8")});
    const QString sep = QDir::separator();
    // The % reference in upper case resolves to the file with its real letter case under the
    // orders folder; a path outside comes back as the real path whether stored upper-cased or not.
    EXPECT_EQ(RegisteredOrderPath(QStringLiteral("%SUB") + sep + QStringLiteral("ЗАКАЗ-7.KFO370")), file);
    EXPECT_EQ(RegisteredOrderPath(outside.toUpper()), outside);
    EXPECT_EQ(RegisteredOrderPath(outside), outside);

    // The whole data folder moved: the reference follows the orders folder of the configuration.
    const QString moved = Dir.filePath(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().rename(StartConfig().ServerDir, moved));
    // After ServerDir changes, DeriveFolders recomputes the derived folders, and the % reference
    // then resolves under the moved data folder's Orders.
    WritableStartConfig().ServerDir = moved;
    WritableStartConfig().DeriveFolders();
    EXPECT_EQ(RegisteredOrderPath(QStringLiteral("%SUB") + sep + QStringLiteral("ЗАКАЗ-7.KFO370")),
              QDir(moved).filePath(QStringLiteral("Orders/Sub/Заказ-7.kfo370")));
}

TEST_F(RegistryCommands, FindsByPrefixInAnyCaseAndSortsByFourOrders)
{
    struct TRow
    {
        const char* No;
        const char* Customer;
        const char* Object;
        QDate Date;
    };
    const TRow rows[] = {{"20", "Петров", "Школа", QDate(2026, 3, 1)},
                         {"100", "иванов", "Дача", QDate(2026, 1, 5)},
                         {"3", "Сидоров", "Баня", QDate(2026, 2, 7)}};
    QStringList paths;
    for (const TRow& r : rows)
        paths << SaveOrder(InOrders(QString::fromLatin1(r.No) + QStringLiteral(".kfo370")),
                           {QString::fromLatin1(r.No), QString::fromUtf8(r.Customer), QString::fromUtf8(r.Object), r.Date});
    ASSERT_EQ(RegisterOrderFiles(Registry(), paths), 3);

    struct TSortCase
    {
        TRegistrySort Sort;
        QStringList Numbers;
    };
    // Numbers sort as text, so 100 comes before 20 and 3; customers ignore letter case, putting
    // иванов before Петров; dates run January, February, March; objects go Баня, Дача, Школа.
    const TSortCase sorts[] = {{TRegistrySort::ByNo, {"100", "20", "3"}},
                               {TRegistrySort::ByDate, {"100", "3", "20"}},
                               {TRegistrySort::ByCustomer, {"100", "20", "3"}},
                               {TRegistrySort::ByObject, {"3", "100", "20"}}};
    for (const TSortCase& c : sorts) {
        SortRegistry(Registry(), c.Sort);
        EXPECT_EQ(RegistrySort(Registry()), c.Sort);
        EXPECT_EQ(Rows(), c.Numbers);
    }

    SortRegistry(Registry(), TRegistrySort::ByNo);
    // The search matches the start of the field in any letter case and moves the cursor to the
    // found row.
    EXPECT_TRUE(FindRegistryRow(Registry(), TRegistryField::Customer, QStringLiteral("ИВ")));
    EXPECT_EQ(Registry().FieldByName(QStringLiteral("No")).AsString(), QStringLiteral("100"));
    EXPECT_TRUE(FindRegistryRow(Registry(), TRegistryField::Object, QStringLiteral("ба")));
    EXPECT_EQ(Registry().FieldByName(QStringLiteral("No")).AsString(), QStringLiteral("3"));
    EXPECT_TRUE(FindRegistryRow(Registry(), TRegistryField::No, QStringLiteral("2")));
    EXPECT_EQ(Registry().FieldByName(QStringLiteral("No")).AsString(), QStringLiteral("20"));
    // A failed search leaves the cursor on the row it was on.
    EXPECT_FALSE(FindRegistryRow(Registry(), TRegistryField::No, QStringLiteral("9")));
    EXPECT_EQ(Registry().FieldByName(QStringLiteral("No")).AsString(), QStringLiteral("20"));
}

TEST_F(RegistryCommands, ClearEmptiesTheRegistryAndLeavesTheFiles)
{
    ASSERT_EQ(RegisterOrderFiles(Registry(), {SaveOrder(QStringLiteral("1.kfo370"), QStringLiteral("1")),
                                              SaveOrder(QStringLiteral("2.kfo370"), QStringLiteral("2"))}),
              2);
    EXPECT_TRUE(ClearRegistry(Registry()));
    EXPECT_TRUE(Rows().isEmpty());
    // Both files remain in the orders folder.
    EXPECT_EQ(Files(OrdersDir()).size(), 2);
}

// A second copy of the program that registered the number since this one read the table: the
// store refuses the row and the user hears that the order is registered, not an engine error.
TEST_F(RegistryCommands, ANumberRegisteredMeanwhileByAnotherCopyIsReportedAsRegistered)
{
    const QString file = SaveOrder(QStringLiteral("A-1.kfo370"), QStringLiteral("A-1"));
    // Two files carry the same number, A-1.
    const QString copy = SaveOrder(QStringLiteral("copy.kfo370"), QStringLiteral("A-1"));
    TDM other;
    // A second data module with its own connection to the same registry, standing for another copy
    // of the program.
    other.ConnectRegistry(StartConfig().RegistryPlace());
    const int added = RegisterOrderFiles(Registry(), {file}, [&](int) {
        // The other copy registers the number after this one has read the table.
        EXPECT_EQ(RegisterOrderFiles(other.T_OrderList, {copy}), 1);
        return true;
    });
    EXPECT_EQ(added, 0);
    EXPECT_EQ(Messages().Texts(),
              QStringList{QStringLiteral("Загружаемый заказ № A-1 уже существует\r\nв реестре заказов, Вы можете только\r\nобновить данные!")});
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("A-1")});
    // The stored row is the other copy's, which points to copy.kfo370.
    EXPECT_EQ(Field(QStringLiteral("A-1"), "OrderFile"), QStringLiteral("%COPY.KFO370"));
}

// The server gone in the middle of the work: the user hears which server is out of reach, the
// typed note stays pending, and the next command connects again and saves it.
TEST_F(RegistryCommands, ALostConnectionIsNamedAndTheNextCommandReconnectsAndSavesTheNote)
{
    if (!TTestDatabase::Postgres())
        GTEST_SKIP() << "a SQLite store has no connection to lose";
    ASSERT_EQ(RegisterOrderFiles(Registry(), {SaveOrder(QStringLiteral("A-1.kfo370"), QStringLiteral("A-1"))}), 1);
    ASSERT_TRUE(GoTo(QStringLiteral("A-1")));
    Registry().Edit();
    Registry().FieldByName(QStringLiteral("Note")).SetAsString(QStringLiteral("позвонить"));
    // The note is typed but not posted when the server drops every connection.
    Server.DropConnections();
    Messages().Clear();
    EXPECT_FALSE(ReloadRegistry(Registry()));
    ASSERT_EQ(Messages().Texts().size(), 1);
    EXPECT_TRUE(Messages().Texts().first().startsWith(
        QStringLiteral("Нет связи с сервером базы данных ") + TDatabaseUrl::Parse(Server.Url()).Place()))
        << Messages().Texts().first().toStdString();
    // The table stays in edit mode, so the typed note is still pending.
    EXPECT_EQ(Registry().State(), TDataSetState::Edit);

    // The second reload connects again and posts the note.
    EXPECT_TRUE(ReloadRegistry(Registry()));
    EXPECT_EQ(Field(QStringLiteral("A-1"), "Note"), QStringLiteral("позвонить"));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("A-1")});
}

} // namespace

TEST(FileMoves, BinNamesLoseExtensionAndForbiddenCharactersAndCountUpAroundTakenNames)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("Bin"));
    struct TCase
    {
        const char* Source;
        const char* Target;
    };
    // Dots inside the name and brackets, semicolons and commas become underscores, while a hyphen
    // and a space stay, and a name without an extension still gets .kfo.
    const TCase cases[] = {{"A-12.kfo370", "A-12.kfo"}, {"A.12.kfo370", "A_12.kfo"}, {"a(1);b,c.kfo370", "a_1__b_c.kfo"},
                           {"Заказ 7", "Заказ 7.kfo"}};
    for (const TCase& c : cases)
        EXPECT_EQ(QFileInfo(BinTarget(bin, QString::fromUtf8(c.Source))).fileName(), QString::fromUtf8(c.Target)) << c.Source;

    ASSERT_TRUE(QDir().mkpath(bin));
    for (const char* taken : {"A_12.kfo", "A_12~1.kfo"}) {
        QFile file(QDir(bin).filePath(QString::fromLatin1(taken)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // With A_12.kfo and A_12~1.kfo taken, the count goes on to 2; only the source's file name
    // matters, not its folder.
    EXPECT_EQ(QFileInfo(BinTarget(bin, QStringLiteral("/x/A.12.kfo370"))).fileName(), QStringLiteral("A_12~2.kfo"));
}

TEST(FileMoves, AMoveNeverReplacesAFileAndCreatesTheMissingBin)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString source = write("a.kfo370", "new");
    const QString target = write("b.kfo370", "old");
    // A nonzero result comes with no move: the existing target keeps its bytes and the source
    // stays.
    EXPECT_NE(MoveFileNoReplace(source, target), 0);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_TRUE(QFileInfo::exists(source));

    TScriptedMessages::Current().Clear();
    // The missing Recycled folder is created and the file lands there as a.kfo.
    EXPECT_EQ(MoveOrderFileToBin(source, dir.filePath(QStringLiteral("Recycled")), TOrderFileBin::Recycle).Outcome,
              TBinMove::Moved);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Recycled/a.kfo"))));
    EXPECT_FALSE(QFileInfo::exists(source));
    // No folder configured: the file stays where it is.
    EXPECT_EQ(MoveOrderFileToBin(target, QString(), TOrderFileBin::Archive).Outcome, TBinMove::NotConfigured);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(TScriptedMessages::Current().Texts().isEmpty());
}
