/*
 * Tests the save-file layer. cSerializer writes each block to a file as a 4-byte little-endian
 * count followed by its bytes, and reads the blocks back in the same order. SaveRecordWriter packs
 * a manager's fields into one block, and SaveRecordReader unpacks them with checked reads whose
 * failure sticks. A written file replaces the old save only on Close. cSerialized_Object keeps its
 * own copy of a loaded blob.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/files/SerializeRecord.h"
#include "engine/files/Serializer.h"
#include "platform/tests/ScratchDir.h"
#include "platform/DebugOutput.h"

namespace fs = std::filesystem;

namespace {

// Views a C string's characters as bytes without copying. Callers always pass the length, so the
// terminating null is never written.
const uint8_t* Bytes(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

TEST(Serializer, BlocksAreCountPrefixedAndReadBackInOrder) {
  ScratchDir dir;
  const std::string path = dir.File("Game.kv9");
  {
    cSerializer out;
    ASSERT_TRUE(out.Initialize(path, true));
    EXPECT_TRUE(out.WriteBlock(nullptr, 0));
    EXPECT_TRUE(out.WriteBlock(Bytes("A"), 1));
    EXPECT_TRUE(out.WriteBlock(Bytes("hello"), 5));
    EXPECT_TRUE(out.Close());
    EXPECT_FALSE(out.Close()) << "nothing left to close";
  }
  // Each block is a count and then its payload. The empty block is 4 zero bytes, "A" is
  // 1,0,0,0,'A' and "hello" is 5,0,0,0 plus 5 bytes, for 4+5+9 = 18 bytes.
  EXPECT_EQ(dir.Read("Game.kv9"), std::string("\0\0\0\0\1\0\0\0A\5\0\0\0hello", 18));

  cSerializer in;
  // Reopens the file under an upper-case spelling of the name, so name lookup must ignore case.
  ASSERT_TRUE(in.Initialize(dir.File("GAME.KV9"), false)) << "names resolve in any case";
  SerialBlock block;
  uint32_t n = 99;
  ASSERT_TRUE(in.ReadBlock(&block, &n));
  // A zero-count block reads back as a null block with count 0, not as an empty allocation.
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(n, 0u);
  // Saved here so that SetPosition can later return to the start of the second block.
  const int64_t afterFirst = in.GetPosition();
  ASSERT_TRUE(in.ReadBlock(&block, &n));
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(block[0], 'A');
  ASSERT_TRUE(in.ReadBlock(&block, &n));
  ASSERT_EQ(n, 5u);
  EXPECT_EQ(std::memcmp(block.get(), "hello", 5), 0);
  // Reading at the end fails and also clears the caller's block.
  EXPECT_FALSE(in.ReadBlock(&block, &n)) << "the end of the file";
  EXPECT_EQ(block, nullptr);
  ASSERT_TRUE(in.SetPosition(afterFirst));
  ASSERT_TRUE(in.ReadBlock(&block, &n));
  EXPECT_EQ(n, 1u) << "a reader can look ahead and come back";
  EXPECT_TRUE(in.Close());
}

TEST(Serializer, CountIsLittleEndian) {
  ScratchDir dir;
  std::vector<uint8_t> payload(300, 7);
  cSerializer out;
  ASSERT_TRUE(out.Initialize(dir.File("c.kv9"), true));
  ASSERT_TRUE(out.WriteBlock(payload.data(), 300));
  ASSERT_TRUE(out.Close());
  const std::string file = dir.Read("c.kv9");
  ASSERT_EQ(file.size(), 304u);
  // 300 is 0x012C, so the low byte 2C comes first and is followed by 01 00 00. The file is 4 + 300
  // = 304 bytes.
  EXPECT_EQ(file.substr(0, 4), std::string("\x2C\x01\x00\x00", 4));
}

TEST(Serializer, OpenFailureMakesEveryOperationFail) {
  ScratchDir dir;
  // The 300-character folder does not exist, so opening fails. The test checks that the whole long
  // name appears in the logged message.
  const std::string longName = dir.File(std::string(300, 'n') + "/missing.kv9");
  platform::ScopedDebugCapture capture;
  cSerializer s;
  EXPECT_FALSE(s.Initialize(longName, false));
  EXPECT_TRUE(capture.Contains("[cSerializer::Initialize]\tThere was a problem opening file " + longName +
                               " for serialization."))
      << "the whole name, never cut";
  SerialBlock block;
  uint32_t n = 0;
  EXPECT_FALSE(s.ReadBlock(&block, &n));
  EXPECT_FALSE(s.WriteBlock(Bytes("x"), 1));
  EXPECT_FALSE(s.Close());
  // Opening for writing also fails when the target folder is missing, and the object still has
  // nothing to close.
  EXPECT_FALSE(s.Initialize(dir.File("no/dir/x.kv9"), true)) << "a write into a missing folder";
  EXPECT_FALSE(s.Close());
}

TEST(Serializer, EachDirectionRefusesTheOther) {
  ScratchDir dir;
  const std::string path = dir.Write("d.kv9", std::string("\1\0\0\0Z", 5));
  cSerializer in;
  ASSERT_TRUE(in.Initialize(path, false));
  EXPECT_FALSE(in.WriteBlock(Bytes("x"), 1));
  cSerializer out;
  ASSERT_TRUE(out.Initialize(dir.File("e.kv9"), true));
  SerialBlock block;
  uint32_t n = 0;
  EXPECT_FALSE(out.ReadBlock(&block, &n));
  // A null buffer with a non-zero count is refused. The writer stays usable and closes normally.
  EXPECT_FALSE(out.WriteBlock(nullptr, 3)) << "no bytes for a non-zero count";
  EXPECT_TRUE(out.Close());
}

TEST(Serializer, SaveReplacesTheOldFileOnlyWhenClosed) {
  ScratchDir dir;
  const std::string path = dir.Write("s.kv9", "old save");
  {
    cSerializer out;
    ASSERT_TRUE(out.Initialize(path, true));
    ASSERT_TRUE(out.WriteBlock(Bytes("new"), 3));
    // While writing, the bytes go somewhere other than the target file, so the old save remains
    // readable.
    EXPECT_EQ(dir.Read("s.kv9"), "old save") << "the old save stands while writing";
    // Destroyed without Close: the write is abandoned.
  }
  EXPECT_EQ(dir.Read("s.kv9"), "old save");
  // After the writer is destroyed without Close, only the original file may remain in the folder.
  for (const auto& e : fs::directory_iterator(dir.Root()))
    EXPECT_EQ(e.path().filename(), "s.kv9") << "the abandoned temporary is removed";
  cSerializer out;
  ASSERT_TRUE(out.Initialize(path, true));
  ASSERT_TRUE(out.WriteBlock(Bytes("new"), 3));
  ASSERT_TRUE(out.Close());
  // "new" becomes 3,0,0,0,'n','e','w', which is 7 bytes.
  EXPECT_EQ(dir.Read("s.kv9"), std::string("\3\0\0\0new", 7));
}

TEST(Serializer, BadFilesAreRefusedWithoutAllocatingOrCrashing) {
  ScratchDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    int goodBlocks;  // blocks read before the refusal
  };
  // In "count one past the end", the block 1,'x' reads fine, but the next block claims 2 bytes
  // when only 'y' remains. The 0xFFFFFFFF count must be refused before any allocation of that
  // size.
  const Case cases[] = {
      {"empty file", "", 0},
      {"count cut short", std::string("\5\0", 2), 0},
      {"block cut short", std::string("\5\0\0\0abc", 7), 0},
      {"huge count", std::string("\xFF\xFF\xFF\xFF", 4) + "junk", 0},
      {"count one past the end", std::string("\1\0\0\0x\2\0\0\0y", 10), 1},
      {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Write("bad.kv9", c.bytes);
    cSerializer in;
    ASSERT_TRUE(in.Initialize(path, false)) << c.what;
    SerialBlock block;
    uint32_t n = 0;
    for (int i = 0; i < c.goodBlocks; ++i) ASSERT_TRUE(in.ReadBlock(&block, &n)) << c.what;
    // The block and count are preset to non-empty values so the test can show that a refused read
    // resets both.
    block = std::make_unique<uint8_t[]>(1);
    n = 42;
    EXPECT_FALSE(in.ReadBlock(&block, &n)) << c.what;
    EXPECT_EQ(block, nullptr) << c.what;
    EXPECT_EQ(n, 0u) << c.what;
    // After a refusal the reader stays at the end, so any later read also fails.
    EXPECT_FALSE(in.ReadBlock(&block, &n)) << c.what << ": the reader stays at the end";
    EXPECT_TRUE(in.Close());
  }
}

// A saved object as the game's managers write them: fields packed with the
// record writer, unpacked with the checked reader.
class TestManager : public cSerialized_Object {
 public:
  int32_t money = 0;
  float rate = 0.0f;
  uint8_t flag = 0;
  std::string name;
  std::string text;

  // Record layout: i32 money, f32 rate, u8 flag, then name with a 1-byte length and text with a
  // 2-byte length. The string writers return false when a string is too long for its length field.
  bool Save(SerialBlock* bytes, uint32_t* n) override {
    SaveRecordWriter w;
    w.PutI32(money);
    w.PutF32(rate);
    w.PutU8(flag);
    if (!w.PutString8(name) || !w.PutString16(text)) return false;
    return w.Release(bytes, n);
  }
  // Fields are read into locals and copied into the object only when every read succeeded and no
  // bytes are left over. A short or padded block leaves the object unchanged.
  bool LoadFromBlob(const uint8_t* bytes, uint32_t n) override {
    SaveRecordReader r(bytes, n);
    int32_t m = 0;
    float f = 0;
    uint8_t b = 0;
    std::string s, t;
    r.GetI32(&m);
    r.GetF32(&f);
    r.GetU8(&b);
    r.GetString8(&s);
    r.GetString16(&t);
    if (!r.Ok() || r.Remaining() != 0) return false;  // all or nothing
    money = m, rate = f, flag = b, name = s, text = t;
    return true;
  }
};

TEST(Serializer, SaveRecordsRoundTripThroughAFile) {
  ScratchDir dir;
  TestManager a;
  a.money = -123456;
  a.rate = 0.125f;
  a.flag = 1;
  a.name = "Somewhere";
  // At 1000 characters the text is too long for a 1-byte length, so it needs PutString16.
  a.text = std::string(1000, 'w');
  TestManager b;
  b.name = "second";

  cSerializer out;
  ASSERT_TRUE(out.Initialize(dir.File("r.kv9"), true));
  // Each manager becomes one block, and the reads below must follow the same order.
  for (TestManager* m : {&a, &b}) {
    SerialBlock block;
    uint32_t n = 0;
    ASSERT_TRUE(m->Save(&block, &n));
    ASSERT_TRUE(out.WriteBlock(block.get(), n));
  }
  ASSERT_TRUE(out.Close());

  cSerializer in;
  ASSERT_TRUE(in.Initialize(dir.File("r.kv9"), false));
  TestManager a2, b2;
  for (TestManager* m : {&a2, &b2}) {
    SerialBlock block;
    uint32_t n = 0;
    ASSERT_TRUE(in.ReadBlock(&block, &n));
    ASSERT_TRUE(m->LoadFromBlob(block.get(), n));
  }
  EXPECT_EQ(a2.money, a.money);
  EXPECT_EQ(a2.rate, a.rate);
  EXPECT_EQ(a2.flag, a.flag);
  EXPECT_EQ(a2.name, a.name);
  EXPECT_EQ(a2.text, a.text);
  EXPECT_EQ(b2.name, "second");
  EXPECT_TRUE(in.Close());
}

TEST(SaveRecord, WriterLayoutAndLimits) {
  SaveRecordWriter w;
  w.PutU8(0xAB);
  w.PutU16(0x1234);
  w.PutU32(0xDEADBEEF);
  w.PutI32(-2);
  w.PutF32(1.0f);
  EXPECT_TRUE(w.PutString8("hi"));
  EXPECT_TRUE(w.PutString16(""));
  // A 1-byte length holds at most 255, so 256 characters are refused. The next line does the same
  // for 65536 characters against a 2-byte length.
  EXPECT_FALSE(w.PutString8(std::string(256, 'x'))) << "too long for a 1-byte length";
  EXPECT_FALSE(w.PutString16(std::string(65536, 'x')));
  // Layout: AB; 0x1234 as 34 12; 0xDEADBEEF as EF BE AD DE; -2 as FE FF FF FF; 1.0f with bits
  // 0x3F800000 as 00 00 80 3F; "hi" as 02 'h' 'i'; "" as 00 00. That totals 1+2+4+4+4+3+2 = 20
  // bytes.
  const std::string expected("\xAB\x34\x12\xEF\xBE\xAD\xDE\xFE\xFF\xFF\xFF\x00\x00\x80\x3F\x02hi\x00\x00", 20);
  ASSERT_EQ(w.Size(), expected.size()) << "refused strings wrote nothing";
  EXPECT_EQ(std::memcmp(w.Data(), expected.data(), expected.size()), 0);
  SerialBlock block;
  uint32_t n = 0;
  // Release hands the bytes to the caller and leaves the writer empty, so a second Release yields
  // a null block with count 0.
  ASSERT_TRUE(w.Release(&block, &n));
  EXPECT_EQ(n, 20u);
  EXPECT_EQ(w.Size(), 0u);
  ASSERT_TRUE(w.Release(&block, &n));
  EXPECT_EQ(block, nullptr) << "an empty record is a null block";
  EXPECT_EQ(n, 0u);
}

TEST(SaveRecord, ValuesWrittenTogetherMatchValuesWrittenOneByOne) {
  struct Case {
    const char* name;
    std::vector<uint32_t> values;
  };
  const Case cases[] = {
      {"none", {}},
      {"one", {0xDEADBEEFu}},
      {"extremes", {0u, 0xFFFFFFFFu, 0x80000000u, 1u}},
      {"a mini-map's worth", std::vector<uint32_t>(4096, 0xFF102030u)},
  };
  for (const Case& c : cases) {
    SaveRecordWriter together, oneByOne;
    together.PutU8(7);
    oneByOne.PutU8(7);
    // The values sit between a 1-byte and a 2-byte field. This checks both the bulk bytes and that
    // the trailing field lands at the same offset, for 0 up to 4096 values.
    together.PutU32s(c.values.data(), c.values.size());
    for (uint32_t v : c.values) oneByOne.PutU32(v);
    together.PutU16(0x1234);
    oneByOne.PutU16(0x1234);
    ASSERT_EQ(together.Size(), oneByOne.Size()) << c.name;
    EXPECT_EQ(std::memcmp(together.Data(), oneByOne.Data(), together.Size()), 0) << c.name;
  }
}

TEST(SaveRecord, ReaderRefusesEveryReadPastTheEnd) {
  using Read = bool (*)(SaveRecordReader&, uint32_t*, std::string*);
  const Read u32 = [](SaveRecordReader& r, uint32_t* u, std::string*) { return r.GetU32(u); };
  const Read str8 = [](SaveRecordReader& r, uint32_t*, std::string* s) { return r.GetString8(s); };
  const Read str16 = [](SaveRecordReader& r, uint32_t*, std::string* s) { return r.GetString16(s); };
  const Read skip = [](SaveRecordReader& r, uint32_t*, std::string*) { return r.Skip(4); };
  struct Case {
    const char* what;
    std::string bytes;
    Read read;
  };
  // Every case is one read that cannot fit. "\x01" is too short for a 2-byte length, and three
  // bytes cannot be skipped by 4.
  const Case cases[] = {
      {"empty", "", u32},
      {"int cut short", std::string("\1\2\3", 3), u32},
      {"string length past the end", std::string("\x05" "abc", 4), str8},
      {"long string length past the end", std::string("\xFF\xFF" "abc", 5), str16},
      {"long string length cut short", std::string("\x01", 1), str16},
      {"skip past the end", std::string("\xFF\x00\x7F", 3), skip},
  };
  for (const Case& c : cases) {
    SaveRecordReader r(reinterpret_cast<const uint8_t*>(c.bytes.data()), static_cast<uint32_t>(c.bytes.size()));
    uint32_t u = 77;
    std::string s = "keep";
    // A refused read leaves its outputs at their sentinels. Afterwards Ok is false, every later
    // read fails and Remaining reports 0.
    EXPECT_FALSE(c.read(r, &u, &s)) << c.what;
    EXPECT_EQ(u, 77u) << c.what;
    EXPECT_EQ(s, "keep") << c.what;
    EXPECT_FALSE(r.Ok()) << c.what;
    uint8_t b = 5;
    EXPECT_FALSE(r.GetU8(&b)) << c.what << ": failure sticks";
    EXPECT_EQ(b, 5) << c.what;
    EXPECT_EQ(r.Remaining(), 0u) << c.what;
  }
  // A null buffer with a non-zero size is refused at once, even for Skip(0).
  SaveRecordReader null(nullptr, 10);
  uint8_t b = 0;
  EXPECT_FALSE(null.GetU8(&b)) << "no bytes behind a non-zero size";
  EXPECT_FALSE(null.Skip(0));
}

TEST(SerializedObject, DefaultLoadKeepsACopyAndReplacesTheOldOne) {
  // Overrides only Save, which copies out the stored blob, so LoadFromBlob here is the base
  // class's default.
  struct Plain : cSerialized_Object {
    bool Save(SerialBlock* bytes, uint32_t* n) override {
      *n = GetBlobSize();
      *bytes = std::make_unique<uint8_t[]>(*n);
      std::memcpy(bytes->get(), GetBlob(), *n);
      return true;
    }
  } o;
  std::string source = "abc";
  EXPECT_TRUE(o.LoadFromBlob(Bytes(source.c_str()), 3));
  source = "zzz";
  ASSERT_EQ(o.GetBlobSize(), 3u);
  EXPECT_EQ(std::memcmp(o.GetBlob(), "abc", 3), 0) << "a copy, not the caller's buffer";
  EXPECT_TRUE(o.LoadFromBlob(Bytes("12345"), 5));  // the old blob is freed (checked by the leak sanitizer)
  EXPECT_EQ(o.GetBlobSize(), 5u);
  // Loading null with size 0 succeeds and keeps the previous 5-byte blob, while null with size 4
  // fails.
  EXPECT_TRUE(o.LoadFromBlob(nullptr, 0)) << "nothing to load";
  EXPECT_EQ(o.GetBlobSize(), 5u);
  EXPECT_FALSE(o.LoadFromBlob(nullptr, 4));
  SerialBlock out;
  uint32_t n = 0;
  ASSERT_TRUE(o.Save(&out, &n));
  EXPECT_EQ(std::memcmp(out.get(), "12345", 5), 0);
  // SetBlob takes ownership of the moved block and its size. FreeBlob then leaves a null blob of
  // size 0.
  o.SetBlob(std::move(out), n);
  EXPECT_EQ(o.GetBlobSize(), 5u);
  o.FreeBlob();
  EXPECT_EQ(o.GetBlob(), nullptr);
  EXPECT_EQ(o.GetBlobSize(), 0u);
}

}  // namespace
