/*
 * Tests the key-value store that keeps values in memory, collects changes as pending and writes
 * them to SQLite on Save. Resetting and reopening stands for a crash or restart and loses what was
 * not saved, while Close saves first. Some tests open a second SQLite connection to lock the
 * store, make its inserts fail or count its committed rows. The last group damages the file on
 * disk and expects it to be moved aside, with a working store in its place. The store is static,
 * so the tests reset it around their own folders.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/core/debug.h"
#include "engine/prefs/playerprefs.h"
#include "tests/engine/prefs_testing.h"

namespace {

using eng::PlayerPrefs;
using prefs_testing::TempDir;

// Opens a fresh store for each test. A failed ASSERT in SetUp makes GoogleTest skip the test body,
// so the bodies can rely on an open store.
class PrefsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::ResetForTesting();
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  }
  void TearDown() override { PlayerPrefs::ResetForTesting(); }
  // Drops everything in memory, as a restart of the game would, and opens the store again.
  void Reopen() {
    PlayerPrefs::ResetForTesting();
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on and
    // reports its own failures as well.
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  }
  std::string db() const { return dir / "prefs.db"; }

  TempDir dir;
  eng::LogCapture log;
};

// One scenario run against an emptied store. Because expect runs twice, it catches a value that is
// right in memory but was written wrongly or not at all, so it must not change the store itself.
struct SemanticsCase {
  const char* name;
  std::function<void()> act;     // writes, ending with or without Save
  std::function<void()> expect;  // checked in memory, then again after a restart
};

TEST_F(PrefsStore, ReadsAndWritesMatchBeforeAndAfterRestart) {
  // The explicit length keeps the zero byte and what follows it; without it the string would be
  // just "a".
  const std::string nul("a\0b", 3);
  const std::string big(200000, 'x');
  const std::vector<SemanticsCase> cases = {
      {"absent keys give the defaults", [] {},
       [] {
         EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
         EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
         EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
         EXPECT_EQ(PlayerPrefs::GetString("missing", "none"), "none");
         EXPECT_EQ(PlayerPrefs::GetFloat("missing", 1.5f), 1.5f);
         EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
       }},
      {"a value read as another type gives the default",
       [] {
         // Three types are stored so that each can be read back as another. No conversion takes
         // place: the int 5 read as a float gives the default -1, not 5.0.
         PlayerPrefs::SetInt("n", 5);
         PlayerPrefs::SetString("s", "12");
         PlayerPrefs::SetFloat("f", 2.5f);
         PlayerPrefs::Save();
       },
       [] {
         EXPECT_EQ(PlayerPrefs::GetInt("n"), 5);
         EXPECT_EQ(PlayerPrefs::GetString("n", "d"), "d");
         EXPECT_EQ(PlayerPrefs::GetFloat("n", -1), -1);
         EXPECT_EQ(PlayerPrefs::GetString("s"), "12");
         EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);  // text that looks like a number stays text
         EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
         EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
       }},
      {"an int overwritten by a string is a string",
       [] {
         // The Save in between puts the int in the file first, so the second Save has to change
         // both the value and the type of a key already stored there.
         PlayerPrefs::SetInt("k", 5);
         PlayerPrefs::Save();
         PlayerPrefs::SetString("k", "five");
         PlayerPrefs::Save();
       },
       [] {
         EXPECT_EQ(PlayerPrefs::GetInt("k"), 0);
         EXPECT_EQ(PlayerPrefs::GetInt("k", 9), 9);
         EXPECT_EQ(PlayerPrefs::GetString("k"), "five");
         EXPECT_TRUE(PlayerPrefs::HasKey("k"));
       }},
      {"the last of several writes before a Save wins",
       [] {
         // Three writes to one key, across two types, with no Save between them: the int 2 must be
         // what is left, and no trace of the text may show.
         PlayerPrefs::SetString("k", "first");
         PlayerPrefs::SetInt("k", 1);
         PlayerPrefs::SetInt("k", 2);
         PlayerPrefs::Save();
       },
       [] {
         EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
         EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
       }},
      {"a saved key deleted and saved again is gone",
       [] {
         PlayerPrefs::SetInt("k", 3);
         // This second key shows that deleting "k" leaves its neighbours alone.
         PlayerPrefs::SetInt("keep", 4);
         PlayerPrefs::Save();
         PlayerPrefs::DeleteKey("k");
         // Checked here, before the Save, because a deletion must be visible in memory at once.
         EXPECT_FALSE(PlayerPrefs::HasKey("k"));
         PlayerPrefs::Save();
       },
       [] {
         EXPECT_FALSE(PlayerPrefs::HasKey("k"));
         EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
         EXPECT_EQ(PlayerPrefs::GetInt("keep"), 4);
       }},
      {"a key deleted and set again before Save is kept",
       [] {
         PlayerPrefs::SetInt("k", 3);
         PlayerPrefs::Save();
         // The later write must replace the pending deletion. If Save still applied the deletion,
         // "back" would be lost after the restart.
         PlayerPrefs::DeleteKey("k");
         PlayerPrefs::SetString("k", "back");
         PlayerPrefs::Save();
       },
       [] { EXPECT_EQ(PlayerPrefs::GetString("k"), "back"); }},
      {"DeleteAll removes saved keys and keeps later writes",
       [] {
         PlayerPrefs::SetInt("a", 1);
         PlayerPrefs::SetString("b", "2");
         PlayerPrefs::Save();
         // This key exists only as a pending change when DeleteAll runs, so the wipe has to drop
         // pending writes as well as saved keys.
         PlayerPrefs::SetInt("unsaved", 3);
         PlayerPrefs::DeleteAll();
         EXPECT_FALSE(PlayerPrefs::HasKey("a"));
         // Written after the wipe, so Save must clear the old keys first and insert this one
         // afterwards; the other order would lose it.
         PlayerPrefs::SetInt("after", 4);
         PlayerPrefs::Save();
       },
       [] {
         EXPECT_FALSE(PlayerPrefs::HasKey("a"));
         EXPECT_FALSE(PlayerPrefs::HasKey("b"));
         EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
         EXPECT_EQ(PlayerPrefs::GetInt("after"), 4);
       }},
      {"keys and values are stored byte for byte",
       [&] {
         // Quotes and SQL words must come back as plain data, both in the key and in the value.
         PlayerPrefs::SetString("'); DROP TABLE prefs; --", "x' OR '1'='1");
         PlayerPrefs::SetString(nul, nul);
         PlayerPrefs::SetString("", "empty key");
         PlayerPrefs::SetString("empty", "");
         PlayerPrefs::SetString("名字", "小明");
         // 200000 bytes is far more than one 4096-byte database page, so the value has to be
         // spread over about 49 pages and put together again.
         PlayerPrefs::SetString("big", big);
         PlayerPrefs::Save();
       },
       [&] {
         EXPECT_EQ(PlayerPrefs::GetString("'); DROP TABLE prefs; --"), "x' OR '1'='1");
         EXPECT_EQ(PlayerPrefs::GetString(nul), nul);
         EXPECT_FALSE(PlayerPrefs::HasKey("a"));  // "a\0b" is not "a"
         EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
         EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
         // A stored empty string counts as present: the answer is "", not the default "d".
         EXPECT_EQ(PlayerPrefs::GetString("empty", "d"), "");
         EXPECT_EQ(PlayerPrefs::GetString("名字"), "小明");
         EXPECT_EQ(PlayerPrefs::GetString("big"), big);
       }},
      {"number limits survive",
       [] {
         PlayerPrefs::SetInt("min", INT_MIN);
         PlayerPrefs::SetInt("max", INT_MAX);
         PlayerPrefs::SetFloat("tenth", 0.1f);
         // Negative zero compares equal to 0.0f, so the check below looks at the sign bit instead
         // of the value.
         PlayerPrefs::SetFloat("negzero", -0.0f);
         PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
         // SQLite stores a NaN bound as a double as NULL, so it needs its own way back. Reading it
         // with the default 1.0f tells a kept NaN from a missing key.
         PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
         PlayerPrefs::Save();
       },
       [] {
         EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
         EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
         EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
         EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("negzero")));
         EXPECT_EQ(PlayerPrefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
         EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store and reuse keys such as "k". Saving the wipe gives the next case an
    // empty file and no pending changes.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    c.act();
    c.expect();
    Reopen();
    c.expect();
  }
  EXPECT_EQ(log.Count("PlayerPrefs"), 0) << ::testing::PrintToString(log.texts());
}

TEST_F(PrefsStore, OnlySavedWritesSurviveACrash) {
  PlayerPrefs::SetInt("saved", 1);
  PlayerPrefs::SetString("saved text", "yes");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0);
  PlayerPrefs::SetInt("saved", 2);
  PlayerPrefs::SetInt("unsaved", 3);
  PlayerPrefs::DeleteKey("saved text");
  // One pending entry for each changed key: a new value for "saved", the new key "unsaved" and the
  // deletion of "saved text".
  EXPECT_EQ(PlayerPrefs::pendingCount(), 3);

  Reopen();  // without Save: the process died
  EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("saved text"), "yes");
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

  // Close is the orderly quit: it saves.
  PlayerPrefs::SetInt("at quit", 4);
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("at quit"), 4);
}

// Runs one statement on the store from a second connection, as another
// program would; "" or SQLite's message.
std::string RawExec(const std::string& db, const char* sql) {
  sqlite3* c = nullptr;
  sqlite3_open(db.c_str(), &c);
  char* err = nullptr;
  sqlite3_exec(c, sql, nullptr, nullptr, &err);
  // The message belongs to SQLite, so it is copied before it is freed. With no error err stays
  // null, and sqlite3_free does nothing with null.
  std::string out = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(c);
  return out;
}

// Counts through a separate connection, which sees committed rows only and nothing of what
// PlayerPrefs holds in memory. A failed query gives -1, so it cannot be mistaken for a count of 0.
int RawCount(const std::string& db, const char* key) {
  sqlite3* c = nullptr;
  sqlite3_open(db.c_str(), &c);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(c, "SELECT count(*) FROM prefs WHERE key = ?1", -1, &st, nullptr);
  // SQLITE_STATIC means that SQLite keeps the pointer without copying the text, so key must stay
  // valid until the statement is finalized.
  sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
  int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  // The statement has to go before the connection: sqlite3_close refuses to close while one is
  // still open.
  sqlite3_finalize(st);
  sqlite3_close(c);
  return n;
}

TEST_F(PrefsStore, AFailedSaveWritesNothingAndKeepsTheChangesForTheNextSave) {
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  // The trigger is part of the database itself, so it also fires for the connection PlayerPrefs
  // uses. It stops inserts but not deletions. ABORT undoes only the failing statement and leaves
  // the transaction open, so the wipe disappears only if the whole transaction is rolled back.
  ASSERT_EQ(RawExec(db(), "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END"),
            "");

  // The wipe runs first inside the transaction, then the insert fails.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("b", 2);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(log.Contains("saving to " + db() + " failed (refused)"));
  // Memory and file now differ on purpose: memory shows the new state, with "b" and without "a",
  // while the file still holds the old one.
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(RawCount(db(), "a"), 1);  // rolled back as a whole
  EXPECT_EQ(RawCount(db(), "b"), 0);

  ASSERT_EQ(RawExec(db(), "DROP TRIGGER refuse"), "");
  // Nothing is set again here, so this Save can succeed only with the changes kept from the failed
  // one, the wipe included.
  EXPECT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

// A store that can be read but not written (a read-only folder, a full
// disk: SQLite cannot make its shared-memory file) shows the progress it
// holds and says it cannot save, instead of starting from defaults.
TEST_F(PrefsStore, AStoreThatCannotBeWrittenIsShownAndLeftAlone) {
  PlayerPrefs::SetInt("Coins", 120);
  PlayerPrefs::SetString("Name", "Ann");
  // Close moves all data into prefs.db and leaves the two side files absent, which frees their
  // names for the directories made next.
  PlayerPrefs::Close();
  // SQLite needs files with these names for its write-ahead log. A directory in their place stops
  // even a root user, whom permission bits would not.
  for (const char* blocker : {"prefs.db-shm", "prefs.db-wal"}) std::filesystem::create_directory(dir / blocker);
  PlayerPrefs::ResetForTesting();
  log.Clear();
  EXPECT_FALSE(PlayerPrefs::Open(dir.path()));
  EXPECT_FALSE(PlayerPrefs::IsPersistent());
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 120);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "Ann");
  EXPECT_TRUE(log.Contains("your progress is shown, but progress cannot be saved this session")) << log.texts()[0];
  PlayerPrefs::SetInt("Coins", 5);
  EXPECT_FALSE(PlayerPrefs::Save());
  // The change holds for this session although it could not be saved.
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5);
  PlayerPrefs::Close();
  // A store that cannot be written must not be taken for a damaged one and moved aside.
  EXPECT_TRUE(prefs_testing::FilesWith(dir.path(), "damaged").empty());

  for (const char* blocker : {"prefs.db-shm", "prefs.db-wal"}) std::filesystem::remove(dir / blocker);
  Reopen();
  // With the way clear again the file still says 120; the 5 from the blocked session did not reach
  // it.
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 120);
}

// Another process holding the store: a save gives up at once, keeps the
// changes, and the next save after the lock is gone writes them.
TEST_F(PrefsStore, ALockedStoreFailsTheSaveAndTheNextSaveWrites) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
  // Takes the write lock at once, before any data changes, and holds it until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  PlayerPrefs::SetInt("Stars", 3);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(log.Contains("the changes are kept and the next save tries again"));
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No new write comes before this Save, so the 3 must come from the changes kept when the first
  // one failed.
  EXPECT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("Stars"), 3);
}

TEST_F(PrefsStore, ReadsAndIdleSavesNeverReachSqlite) {
  PlayerPrefs::SetInt("n", 1);
  PlayerPrefs::SetString("s", "t");
  ASSERT_TRUE(PlayerPrefs::Save());
  // The calls are counted from after the first Save, so opening and writing the two keys do not
  // enter into it. The loop mixes hits, a missing key and a read as the wrong type, since a miss
  // could also tempt the store to ask the file.
  const uint64_t before = PlayerPrefs::sqliteCallCount();
  for (int i = 0; i < 100; ++i) {
    PlayerPrefs::GetInt("n");
    PlayerPrefs::GetInt("absent", 3);
    PlayerPrefs::GetString("s");
    PlayerPrefs::GetFloat("n");
    PlayerPrefs::HasKey("s");
  }
  EXPECT_TRUE(PlayerPrefs::Save());  // nothing pending
  EXPECT_EQ(PlayerPrefs::sqliteCallCount(), before);
  PlayerPrefs::SetInt("n", 2);
  EXPECT_EQ(PlayerPrefs::sqliteCallCount(), before);  // writes wait for Save
  EXPECT_TRUE(PlayerPrefs::Save());
  // Shows that the counter does move on a real save; without this the equal counts above would
  // prove little.
  EXPECT_GT(PlayerPrefs::sqliteCallCount(), before);
}

// Components store what they read when they start: writing the value a key
// already holds must not cost a save, while any real change still does.
TEST_F(PrefsStore, WritingTheValueAKeyHoldsSavesNothing) {
  struct Case {
    const char* name;
    std::function<void()> write;
    int pending;
    std::function<void()> expect;  // after a restart
  };
  // A write is compared with the value in memory, not with the one in the file. In "changed, then
  // set back", 5 differs from 1 and becomes pending, then 1 differs from 5, so the key stays
  // pending although the file already holds 1. Type counts too: 1.0f is a change from the int 1. A
  // new key set to 0 reads the same as a missing one, but HasKey tells them apart.
  const Case cases[] = {
      {"same int", [] { PlayerPrefs::SetInt("n", 1); }, 0, [] { EXPECT_EQ(PlayerPrefs::GetInt("n"), 1); }},
      {"same text", [] { PlayerPrefs::SetString("s", "t"); }, 0, [] { EXPECT_EQ(PlayerPrefs::GetString("s"), "t"); }},
      {"same float", [] { PlayerPrefs::SetFloat("f", 0.5f); }, 0, [] { EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.5f); }},
      {"another int", [] { PlayerPrefs::SetInt("n", 2); }, 1, [] { EXPECT_EQ(PlayerPrefs::GetInt("n"), 2); }},
      {"an int as a float", [] { PlayerPrefs::SetFloat("n", 1.0f); }, 1,
       [] { EXPECT_EQ(PlayerPrefs::GetInt("n", 7), 7) << "no longer an int"; }},
      {"an int as text", [] { PlayerPrefs::SetString("n", "1"); }, 1, [] { EXPECT_EQ(PlayerPrefs::GetString("n"), "1"); }},
      {"deleted, then set back", [] { PlayerPrefs::DeleteKey("n"), PlayerPrefs::SetInt("n", 1); }, 1,
       [] { EXPECT_EQ(PlayerPrefs::GetInt("n"), 1); }},
      {"changed, then set back before the save", [] { PlayerPrefs::SetInt("n", 5), PlayerPrefs::SetInt("n", 1); }, 1,
       [] { EXPECT_EQ(PlayerPrefs::GetInt("n"), 1); }},
      {"a new key at its default", [] { PlayerPrefs::SetInt("new", 0); }, 1,
       [] { EXPECT_TRUE(PlayerPrefs::HasKey("new")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the same three saved values back for each case and removes extra keys such as "new".
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("n", 1);
    PlayerPrefs::SetString("s", "t");
    PlayerPrefs::SetFloat("f", 0.5f);
    ASSERT_TRUE(PlayerPrefs::Save());
    const uint64_t before = PlayerPrefs::sqliteCallCount();
    c.write();
    EXPECT_EQ(PlayerPrefs::pendingCount(), c.pending);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Only a case with nothing pending must leave SQLite untouched; the others have a row to
    // write.
    if (c.pending == 0) {
      EXPECT_EQ(PlayerPrefs::sqliteCallCount(), before);
    }
    Reopen();
    c.expect();
  }
}

TEST(PrefsLocation, OpensItselfInTheDataFolderOnFirstUse) {
  TempDir dir;
  // Neither "nested" nor "data" exists yet, so opening the store has to create both levels.
  prefs_testing::ScopedEnv env("RICOCHET_DATA_DIR", (dir / "nested/data").c_str());
  PlayerPrefs::ResetForTesting();
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  PlayerPrefs::SetInt("k", 1);  // no Open: the first use opens the default store
  EXPECT_TRUE(PlayerPrefs::IsPersistent());
  EXPECT_EQ(PlayerPrefs::path(), dir / "nested/data/prefs.db");
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::ResetForTesting();
  // The reset dropped the value from memory, so this read opens the default store by itself and
  // finds the 1 in the file.
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
  PlayerPrefs::ResetForTesting();
}

TEST(PrefsLocation, InMemoryStoreKeepsValuesAndWritesNothing) {
  TempDir dir;
  // Points the default location at the empty folder, so that a stray write to it would show up in
  // the is_empty check.
  prefs_testing::ScopedEnv env("RICOCHET_DATA_DIR", dir.path().c_str());
  PlayerPrefs::ResetForTesting();
  PlayerPrefs::OpenInMemory();
  PlayerPrefs::SetInt("k", 1);
  // Save succeeds for a store asked to live in memory, unlike the next test, where a folder was
  // wanted and could not be made.
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
  EXPECT_FALSE(PlayerPrefs::IsPersistent());
  PlayerPrefs::ResetForTesting();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PrefsLocation, AFolderThatCannotBeMadeKeepsTheSessionInMemory) {
  TempDir dir;
  prefs_testing::WriteFile(dir / "file", "not a folder");
  eng::LogCapture log;
  PlayerPrefs::ResetForTesting();
  // "file" is a regular file, so no folder can be created beneath it, whatever the user's rights
  // are.
  EXPECT_FALSE(PlayerPrefs::Open(dir / "file/sub"));
  EXPECT_TRUE(log.Contains("cannot create the data folder " + (dir / "file/sub")));
  PlayerPrefs::SetInt("k", 5);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::pendingCount(), 1);  // kept, not dropped
  EXPECT_EQ(prefs_testing::ReadFile(dir / "file"), "not a folder");
  PlayerPrefs::ResetForTesting();
}

// --- damaged stores ----------------------------------------------------------

// A store big enough that its rows live well past the first pages.
void WriteBigStore(const std::string& dir) {
  PlayerPrefs::ResetForTesting();
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  // 400 values of 300 bytes make 120000 bytes, about 30 pages of 4096, so cutting the file or
  // overwriting its fourth page hits real content. The letter repeats every 26 keys.
  for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
  PlayerPrefs::Close();  // checkpoints everything into prefs.db
  // A log file left behind could supply intact pages and hide the damage done to prefs.db.
  ASSERT_FALSE(std::filesystem::exists(dir + "/prefs.db-wal"));
}

// One way to spoil a closed store by changing prefs.db in place.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& db)> damage;
};

TEST(PrefsDamage, DamagedStoreIsMovedAsideAndTheGameStartsFromDefaults) {
  // The cases run from files that are no database at all to ones that differ in a single byte.
  // Sixty bytes is less than SQLite's 100-byte header. The overwritten page covers bytes 12288 to
  // 16383, and i * 7 fills it with 0, 7, 14 and so on, cut to one byte each.
  const std::vector<DamageCase> cases = {
      {"garbage", [](const std::string& db) { prefs_testing::WriteFile(db, std::string(5000, '\x5a') + "junk"); }},
      {"a text file", [](const std::string& db) { prefs_testing::WriteFile(db, "{\"coins\": 10}\n"); }},
      {"truncated to half",
       [](const std::string& db) { std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2); }},
      {"truncated to one page", [](const std::string& db) { std::filesystem::resize_file(db, 4096); }},
      {"truncated inside the header", [](const std::string& db) { std::filesystem::resize_file(db, 60); }},
      {"a header count that disagrees with the pages",  // only a full check notices this one
       [](const std::string& db) {
         std::string bytes = prefs_testing::ReadFile(db);
         bytes[39] = 5;  // free page count
         prefs_testing::WriteFile(db, bytes);
       }},
      {"a page overwritten",
       [](const std::string& db) {
         std::string bytes = prefs_testing::ReadFile(db);
         for (size_t i = 3 * 4096; i < 4 * 4096 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
         prefs_testing::WriteFile(db, bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string db = dir / "prefs.db";
    WriteBigStore(dir.path());
    c.damage(db);
    // Read before Open, because Open moves the file away and puts a new one under its name.
    const std::string damagedBytes = prefs_testing::ReadFile(db);

    eng::LogCapture log;
    PlayerPrefs::ResetForTesting();
    EXPECT_TRUE(PlayerPrefs::Open(dir.path()));
    EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
    // The text file case contains "coins": 10, so getting the default 3 shows that nothing was
    // picked up from the damaged file.
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 3), 3);

    auto aside = prefs_testing::FilesWith(dir.path(), "prefs.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(prefs_testing::ReadFile(aside[0]), damagedBytes);  // kept exactly as found
    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.texts());
    const eng::LogLine& line = log.lines()[0];
    EXPECT_EQ(line.type, eng::LogType::Error);
    EXPECT_NE(line.text.find("saved store " + db + " is damaged"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("moved to " + aside[0]), std::string::npos) << line.text;

    // The new store is a working one.
    PlayerPrefs::SetInt("coins", 7);
    EXPECT_TRUE(PlayerPrefs::Save());
    // A reset without Close, so the 7 can come back only if the Save above reached the disk.
    PlayerPrefs::ResetForTesting();
    EXPECT_TRUE(PlayerPrefs::Open(dir.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
    PlayerPrefs::ResetForTesting();
  }
}

TEST(PrefsDamage, ASecondDamagedStoreNeverReplacesTheFirst) {
  TempDir dir;
  eng::LogCapture log;
  for (const char* junk : {"first junk", "second junk"}) {
    PlayerPrefs::ResetForTesting();
    // In the second round this overwrites the new store that the first round left behind, so the
    // same folder sees a second damaged file moments later. Their names must still differ.
    prefs_testing::WriteFile(dir / "prefs.db", std::string(600, '#') + junk);
    EXPECT_TRUE(PlayerPrefs::Open(dir.path()));
  }
  PlayerPrefs::ResetForTesting();
  auto aside = prefs_testing::FilesWith(dir.path(), "prefs.db.damaged-");
  ASSERT_EQ(aside.size(), 2u);
  // Directory order is not specified, so the two files are joined and searched for both texts.
  std::string both = prefs_testing::ReadFile(aside[0]) + prefs_testing::ReadFile(aside[1]);
  EXPECT_NE(both.find("first junk"), std::string::npos);
  EXPECT_NE(both.find("second junk"), std::string::npos);
}

// SQLite itself leaves a zero-length file when killed before its first
// write; that is an empty store, not a damaged one.
TEST(PrefsDamage, AnEmptyFileIsAnEmptyStore) {
  TempDir dir;
  // Length zero is the exception: a file cut to 60 bytes, as in the damage cases, is moved aside.
  prefs_testing::WriteFile(dir / "prefs.db", "");
  eng::LogCapture log;
  PlayerPrefs::ResetForTesting();
  EXPECT_TRUE(PlayerPrefs::Open(dir.path()));
  PlayerPrefs::SetInt("k", 1);
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::ResetForTesting();
  EXPECT_TRUE(prefs_testing::FilesWith(dir.path(), "damaged").empty());
  EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
}

}  // namespace
