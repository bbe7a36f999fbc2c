/*
 * Exercises the Recordset that Database::openRecordset returns, over a fresh store for each test:
 * moving between rows and past the BOF and EOF ends, reading values by their column kind, finds
 * inside the recordset's own order, AddNew, Edit, Update and Delete, and the error number each
 * misuse raises. SetUp runs before every TEST_F, so each test starts from six seeded articles and
 * no test sees another's writes. The assertions take the seeded codigo values as 10 to 60 in steps
 * of ten, with 20, 40 and 60 marked borrado. The codes helper walks a recordset from its first row
 * to EOF so that tests can compare row orders.
 */
#include <gtest/gtest.h>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "fixture.h"

namespace dbaccess {
namespace {

using testing::errorOf;

class RecordsetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = Database::create(dir_.file("store.db"));
        testing::makeArticles(*db_, 6);
    }

    std::vector<long> codes(Recordset& rs) {
        std::vector<long> out;
        // moveFirst on an empty recordset raises kNoCurrentRecord, so the walk starts only when
        // there are rows. Either way the recordset is left at EOF and any earlier position is
        // lost.
        if (rs.recordCount() > 0) rs.moveFirst();
        while (!rs.eof()) {
            out.push_back(rs.get("codigo").toLong());
            rs.moveNext();
        }
        return out;
    }

    // Declared before db_, so members are destroyed in reverse order and the database closes
    // before the temporary directory goes away.
    testing::TempDir dir_;
    std::unique_ptr<Database> db_;
};

TEST_F(RecordsetTest, WalksRowsInQueryOrder) {
    auto rs = db_->openRecordset("select * from ARTICULO where borrado=false order by codigo desc");
    EXPECT_TRUE(rs->updatable());
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->get("CODIGO").toLong(), 50);  // positioned on the first row
    EXPECT_EQ(codes(*rs), (std::vector<long>{50, 30, 10}));
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), kNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->get("codigo"); }), kNoCurrentRecord);
    rs->moveLast();
    EXPECT_EQ(rs->get("codigo").toLong(), 10);
    // From the last row, 10, two rows back is 50: move counts rows relative to the current one.
    rs->move(-2);
    EXPECT_EQ(rs->get("codigo").toLong(), 50);
    // Moving five forward from 50 passes the end of the three rows, which lands on EOF instead of
    // raising.
    rs->move(5);
    EXPECT_TRUE(rs->eof());
    rs->moveFirst();
    // One step back from the first row reaches BOF; only a move beyond BOF is an error.
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), kNoCurrentRecord);
}

TEST_F(RecordsetTest, EmptyResultIsAtBothEnds) {
    for (const char* sql : {"select * from articulo where codigo=-1",
                            "select codigo from articulo where codigo=-1"}) {
        auto rs = db_->openRecordset(sql);
        // With no rows the recordset sits at BOF and EOF at once, whether it selects every column
        // or just one.
        EXPECT_TRUE(rs->eof() && rs->bof()) << sql;
        EXPECT_EQ(rs->recordCount(), 0);
        EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), kNoCurrentRecord);
        EXPECT_EQ(errorOf([&] { rs->move(1); }), kNoCurrentRecord);
    }
}

TEST_F(RecordsetTest, ReadsValuesByKind) {
    // Row 20 holds borrado True, Euros 2.5, alta 3 January 2025, "art 2" and plu 2, and each read
    // gives a Value of the column's kind.
    auto rs = db_->openRecordset("select * from articulo where codigo=20");
    EXPECT_EQ(rs->get("borrado"), Value(true));
    EXPECT_EQ(rs->get("Euros"), Value(2.5));
    EXPECT_EQ(rs->get("alta"), Value(DateTime{2025, 1, 3, 0, 0, 0}));
    EXPECT_EQ(rs->get("descripcion"), Value("art 2"));
    EXPECT_EQ(rs->get("plu"), Value(2));
    EXPECT_EQ(errorOf([&] { rs->get("nosuch"); }), kItemNotFound);
    std::vector<std::string> names;
    // fields() lists the columns in table order, with the case they were declared in, as "Euros"
    // shows.
    for (const FieldDef& f : rs->fields())
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"codigo", "descripcion", "Euros", "borrado", "alta",
                                               "plu"}));
    // Any non-zero reads as True, and "=true" finds it.
    db_->execute("update articulo set borrado=-1 where codigo=10");
    auto t = db_->openRecordset("select * from articulo where borrado=true");
    EXPECT_EQ(codes(*t), (std::vector<long>{10, 20, 40, 60}));
}

TEST_F(RecordsetTest, FindFirstFollowsRecordsetOrder) {
    // The order is plu descending, so the codes run 60, 50, 40, 30, 20, 10 and the criteria match
    // 30 and then 10.
    auto rs = db_->openRecordset("select * from articulo order by plu desc");
    rs->findFirst("borrado=false and codigo<40");
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->get("codigo").toLong(), 30);
    // 30 is the fourth row of that order, and the position counts from zero: 60 is 0, 50 is 1, 40
    // is 2, 30 is 3.
    EXPECT_EQ(rs->absolutePosition(), 3);
    rs->findNext("borrado=false and codigo<40");
    EXPECT_EQ(rs->get("codigo").toLong(), 10);
    rs->findNext("borrado=false and codigo<40");
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->get("codigo").toLong(), 10);  // unchanged by a failed find
    // Criteria may combine text with a #month/day/year# date literal; art 5 carries alta 6 January
    // 2025.
    rs->findFirst("descripcion='art 5' and alta=#01/06/2025#");
    EXPECT_EQ(rs->get("codigo").toLong(), 50);
    // The recordset's own where still applies.
    auto live = db_->openRecordset("select * from articulo where borrado=false");
    // Row 20 is marked borrado, so the recordset's filter hides it and the find misses.
    live->findFirst("codigo=20");
    EXPECT_TRUE(live->noMatch());
    EXPECT_EQ(errorOf([&] { live->findFirst("nosuch=1"); }), kUnknownName);
    EXPECT_EQ(errorOf([&] { live->findFirst("codigo=="); }), kSyntaxError);
}

// A find keeps the statement of its last criteria shape: finds that change shape and number in
// turn must each land on their own row, and a miss must stay a miss.
TEST_F(RecordsetTest, FindsOfChangingShapesEachFindTheirRow) {
    auto rs = db_->openRecordset("select * from articulo");
    // The second round runs each shape again after the other shapes have replaced the kept
    // statement.
    for (int round = 0; round < 2; ++round) {
        for (long code : {30L, 50L, 10L}) {
            rs->findFirst("codigo=" + std::to_string(code));
            ASSERT_FALSE(rs->noMatch()) << code;
            EXPECT_EQ(rs->get("codigo").toLong(), code);
            // For code 30 the range is codigo>=31 and codigo<50, which only 40 meets; for 50 it
            // finds 60 and for 10 it finds 20.
            rs->findFirst("codigo>=" + std::to_string(code + 1) + " and codigo<" +
                          std::to_string(code + 20));
            ASSERT_FALSE(rs->noMatch()) << code;
            EXPECT_EQ(rs->get("codigo").toLong(), code + 10);
            // 35, 55 and 15 are no seeded codigo, so each of these finds must miss.
            rs->findFirst("codigo=" + std::to_string(code + 5));
            EXPECT_TRUE(rs->noMatch()) << code;
        }
    }
}

TEST_F(RecordsetTest, AddNewAppendsToTheKeyset) {
    auto rs = db_->openRecordset("select * from articulo where codigo>=50 order by codigo");
    rs->addNew();
    rs->set("codigo", 5);
    rs->set("descripcion", "nuevo");
    EXPECT_EQ(rs->get("codigo"), Value(5));
    EXPECT_EQ(rs->get("Euros"), Value());
    rs->update();
    EXPECT_EQ(rs->get("codigo").toLong(), 50);  // the current row is the one before AddNew
    EXPECT_EQ(rs->recordCount(), 3);
    // Update appends the new row to the end of the keyset whatever the order by says, so the walk
    // gives 50, 60, 5 and the count grows to 3.
    EXPECT_EQ(codes(*rs), (std::vector<long>{50, 60, 5}));
    rs->findFirst("codigo<=50");  // the new row sorts first but sits last in the keyset
    EXPECT_EQ(rs->get("codigo").toLong(), 50);
    rs->moveToLastModified();
    EXPECT_EQ(rs->get("descripcion"), Value("nuevo"));
    // An empty recordset stays at EOF after an AddNew.
    auto none = db_->openRecordset("select * from articulo where codigo=7");
    none->addNew();
    none->set("codigo", 7);
    none->update();
    // After AddNew and update the recordset stays where it was, which for an empty one is EOF. The
    // new row is still counted and reachable with moveFirst.
    EXPECT_TRUE(none->eof());
    EXPECT_EQ(none->recordCount(), 1);
    none->moveFirst();
    EXPECT_EQ(none->get("codigo").toLong(), 7);
}

TEST_F(RecordsetTest, EditUpdateAndDeleteByRowIdentity) {
    auto rs = db_->openRecordset("select * from articulo order by codigo");
    rs->findFirst("codigo=30");
    rs->edit();
    rs->set("Euros", 1.25);
    rs->set("codigo", 35);  // the order column changes; the keyset keeps the row's place
    rs->set("borrado", true);
    rs->set("alta", DateTime{2026, 12, 31, 23, 59, 0});
    EXPECT_EQ(rs->get("borrado"), Value(true));  // read back as the kind, not as stored
    EXPECT_EQ(rs->get("alta"), Value(DateTime{2026, 12, 31, 23, 59, 0}));
    EXPECT_EQ(rs->get("plu"), Value(3));  // not set: the row's own value
    rs->update();
    EXPECT_EQ(rs->get("Euros"), Value(1.25));
    auto check = db_->openRecordset("select Euros, borrado, alta from articulo where codigo=35");
    EXPECT_EQ(check->get("euros"), Value(1.25));
    EXPECT_EQ(check->get("borrado"), Value(true));
    EXPECT_EQ(check->get("alta").toString(), "2026-12-31 23:59:00");

    rs->moveFirst();
    // Row 10 is deleted at once and stays current, so reading or editing it raises kRecordDeleted
    // until a move.
    rs->remove();
    EXPECT_EQ(errorOf([&] { rs->get("codigo"); }), kRecordDeleted);
    EXPECT_EQ(errorOf([&] { rs->edit(); }), kRecordDeleted);
    rs->moveNext();
    EXPECT_EQ(rs->get("codigo").toLong(), 20);
    EXPECT_EQ(rs->recordCount(), 5);
    rs->movePrevious();
    // Back from 20 goes to BOF because the deleted row 10 is skipped; a fresh recordset below also
    // counts 5.
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(db_->openRecordset("select * from articulo")->recordCount(), 5);

    rs->moveFirst();
    rs->edit();
    rs->set("codigo", 999);
    // cancelUpdate drops the pending 999 and ends the edit, so codigo reads 20 again, and update
    // or set without a new edit raise kUpdateWithoutEdit.
    rs->cancelUpdate();
    EXPECT_EQ(rs->get("codigo").toLong(), 20);
    EXPECT_EQ(errorOf([&] { rs->update(); }), kUpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->set("codigo", 1); }), kUpdateWithoutEdit);
}

TEST_F(RecordsetTest, RefusesValuesTheColumnCannotHold) {
    db_->execute("create table req (id LONG not null, nombre TEXT(5), n BYTE, unique (id))");
    auto rs = db_->openRecordset("select * from req");
    // Every check runs against this one pending new row. An error of 0 marks a set that must
    // succeed, and a refused set leaves the row pending.
    rs->addNew();
    const struct {
        const char* field;
        Value v;
        int error;
    } cases[] = {
        {"descripcion", Value("x"), kItemNotFound},
        {"id", Value("abc"), kConversion},
        {"id", Value(""), kConversion},
        {"id", Value(3e10), kNumericOverflow},
        {"n", Value(256), kNumericOverflow},
        {"n", Value(-1), kNumericOverflow},
        {"nombre", Value("123456"), kFieldTooSmall},
        {"nombre", Value("ñañañ"), 0},
        {"id", Value("12"), 0},
    };
    // The refusals are a column not in req, text that is no number, 3e10 beyond LONG, 256 and -1
    // outside BYTE, and six characters in TEXT(5). "ñañañ" fits because it is five characters,
    // though it takes more than five bytes in UTF-8.
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { rs->set(c.field, c.v); }), c.error)
            << c.field << " " << c.v.toString();
    }
    EXPECT_EQ(rs->get("id"), Value(12));  // the text "12" became a number
    rs->update();
    rs->addNew();
    rs->set("nombre", "x");
    // Only nombre is set and id is not null, so update raises kRequired.
    EXPECT_EQ(errorOf([&] { rs->update(); }), kRequired);
    EXPECT_EQ(rs->editMode(), EditMode::AddNew);  // still pending: the caller can correct it
    rs->set("id", 12);
    // id 12 repeats the row already written, and the engine's own message, with the word UNIQUE,
    // is kept in the error description.
    const std::string why = testing::descriptionOf([&] { rs->update(); });
    EXPECT_NE(why.find("UNIQUE"), std::string::npos) << why;
    rs->set("id", 13);
    rs->update();
    EXPECT_EQ(rs->recordCount(), 2);
}

TEST_F(RecordsetTest, SnapshotsAreReadOnly) {
    // A grouped result opens as a read-only snapshot. Its two groups are borrado False, whose
    // highest codigo is 50, and borrado True with 60.
    auto rs = db_->openRecordset(
        "select distinct(borrado), max(codigo) as m from articulo group by borrado order by "
        "borrado");
    EXPECT_FALSE(rs->updatable());
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->get("borrado"), Value(false));
    EXPECT_EQ(rs->get("M").toLong(), 50);
    rs->findFirst("borrado=true and m>50");
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->get("m").toLong(), 60);
    EXPECT_EQ(errorOf([&] { rs->edit(); }), kReadOnly);
    EXPECT_EQ(errorOf([&] { rs->addNew(); }), kReadOnly);
    EXPECT_EQ(errorOf([&] { rs->remove(); }), kReadOnly);
    // codigo is not in the select list, so the snapshot reports kItemNotFound although the table
    // has that column.
    EXPECT_EQ(errorOf([&] { rs->get("codigo"); }), kItemNotFound);
}

// After Delete the deleted row stays current; the next move goes on from it without an error,
// to EOF (BOF) when no row is left in that direction, even when no row is left at all.
TEST_F(RecordsetTest, MovesGoOnFromADeletedRow) {
    struct Case {
        const char* query;
        long deleted;  // the code of the row deleted last
        bool others;   // every other row deleted before it
        bool forward;
        long expected;  // code of the row then current; 0 for EOF/BOF
    } cases[] = {
        {"select * from articulo order by codigo", 10, false, true, 20},   // first
        {"select * from articulo order by codigo", 30, false, true, 40},   // middle
        {"select * from articulo order by codigo", 60, false, true, 0},    // last in order
        {"select * from articulo order by codigo", 30, false, false, 20},  // back from the middle
        {"select * from articulo where codigo=30", 30, false, true, 0},    // the only row
        {"select * from articulo where codigo=30", 30, false, false, 0},
        {"select * from articulo where codigo<=30", 20, true, true, 0},  // the last one left
        {"select * from articulo where codigo<=30", 20, true, false, 0},
    };
    // For example, with codigo<=30 and others set, the loop removes 10 and 30 and the find lands
    // on 20. After 20 is removed no row is left in either direction, so the move ends at EOF or
    // BOF.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.query << ", deleting " << c.deleted);
        auto rs = db_->openRecordset(c.query);
        // Each remove leaves the deleted row current, so the moveNext in the loop header is itself
        // a move on from a deleted row.
        for (; c.others && !rs->eof(); rs->moveNext()) {
            if (rs->get("codigo").toLong() != c.deleted) rs->remove();
        }
        rs->findFirst("codigo=" + std::to_string(c.deleted));
        rs->remove();
        if (c.forward)
            rs->moveNext();
        else
            rs->movePrevious();
        if (c.expected == 0) {
            EXPECT_TRUE(c.forward ? rs->eof() : rs->bof());
            EXPECT_EQ(errorOf([&] { rs->get("codigo"); }), kNoCurrentRecord);
            // Past the end now: a further move in the same direction is the usual error.
            EXPECT_EQ(errorOf([&] { c.forward ? rs->moveNext() : rs->movePrevious(); }),
                      kNoCurrentRecord);
        } else {
            EXPECT_EQ(rs->get("codigo").toLong(), c.expected);
        }
        // The table is emptied and refilled with six rows, so each case starts from the same data.
        db_->execute("delete from articulo");
        testing::fillArticles(*db_, 6);
    }
}

TEST_F(RecordsetTest, FieldsByPositionFollowTheFieldsByName) {
    auto rs = db_->openRecordset("select * from articulo where codigo=20");
    // fieldIndex matches without regard to case and returns the position in fields(); Euros is
    // third, index 2.
    const size_t euros = rs->fieldIndex("EUROS");
    EXPECT_EQ(rs->fields()[euros].name, "Euros");
    EXPECT_EQ(rs->getAt(euros), rs->get("euros"));
    rs->edit();
    // The int 3 is stored in the double column and reads back as 3.0.
    rs->setAt(euros, 3);
    EXPECT_EQ(rs->get("Euros"), Value(3.0));
    rs->update();
    // An index equal to the number of fields is out of range and raises kItemNotFound, as an
    // unknown name does.
    EXPECT_EQ(errorOf([&] { rs->getAt(rs->fields().size()); }), kItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->fieldIndex("nosuch"); }), kItemNotFound);
    auto snap = db_->openRecordset("select plu, codigo as PLU from articulo where codigo=20");
    EXPECT_EQ(snap->fieldIndex("Plu"), 0u);  // the first of two same names wins
    EXPECT_EQ(snap->getAt(1).toLong(), 20);
    EXPECT_EQ(errorOf([&] { snap->setAt(0, 1); }), kReadOnly);
}

TEST_F(RecordsetTest, ClosingTheDatabaseClosesItsRecordsets) {
    auto rs = db_->openRecordset("select * from articulo");
    auto snap = db_->openRecordset("select codigo from articulo");
    // Closing the database closes every recordset opened from it, so later calls on them, and new
    // opens, raise kClosed.
    db_->close();
    EXPECT_FALSE(rs->isOpen());
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), kClosed);
    EXPECT_EQ(errorOf([&] { snap->get("codigo"); }), kClosed);
    EXPECT_EQ(errorOf([&] { db_->openRecordset("select * from articulo"); }), kClosed);
    rs->close();  // harmless after the database went
}

}  // namespace
}  // namespace dbaccess
