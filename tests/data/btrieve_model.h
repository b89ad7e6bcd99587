// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simple in-memory model of the record manager, and a driver that runs one sequence of
// operations (decoded from bytes) on both and names the first difference. Used by the
// model-based test and by the record manager's fuzz target.
//
// The model file (8-byte records over the bytes '0', 'a', 'b' and 0xFF):
//   key 0: bytes 0-1, unique, not modifiable
//   key 1: bytes 2-3, duplicates, modifiable
//   key 2: bytes 2-3, duplicates, modifiable, descending
//   key 3: byte 4 descending then byte 0, unique, modifiable
//   key 4: bytes 5-6, duplicates, modifiable, null when both are '0'
// Two position blocks share the file, so that one block's listing meets the other's writes and
// transactions.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/btrieve.h"

namespace ringwald::data::model {

// Bytes 0 to 6 belong to keys. Byte 7 is in none, so an error there shows only when whole records
// are compared.
inline constexpr std::uint16_t kModelRecordLength = 8;
using ModelRecord = std::array<std::uint8_t, kModelRecordLength>;
using Bytes = std::vector<std::uint8_t>;

struct ModelSegment {
  std::size_t offset;
  std::size_t length;
  bool descending;
};

struct ModelKey {
  std::vector<ModelSegment> segments;
  bool duplicates;
  bool modifiable;
  bool nullable;
};

// An entry's index is its key number. The table must agree with ModelSegmentDefinitions(): a key
// changed in only one of them makes the two sides differ. It is built once and never changed, so
// step() can keep a pointer into it.
inline const std::vector<ModelKey>& ModelKeys() {
  static const std::vector<ModelKey> keys = {
      {{{0, 2, false}}, false, false, false}, {{{2, 2, false}}, true, true, false},
      {{{2, 2, true}}, true, true, false},    {{{4, 1, true}, {0, 1, false}}, false, true, false},
      {{{5, 2, false}}, true, true, true},
  };
  return keys;
}

// Six segments make five keys: kKeySegmented on the fourth joins the fifth to it, giving key 3.
// Positions count from 1 here and from 0 in ModelKeys(), so key 4's offset 5 is written as 6.
inline std::vector<SegmentDefinition> ModelSegmentDefinitions() {
  return {{1, 2, 0, 0, 0},
          {3, 2, kKeyDuplicates | kKeyModifiable, 0, 0},
          {3, 2, kKeyDuplicates | kKeyModifiable | kKeyDescending, 0, 0},
          {5, 1, kKeyModifiable | kKeySegmented | kKeyDescending, 0, 0},
          {1, 1, kKeyModifiable, 0, 0},
          {6, 2, kKeyDuplicates | kKeyModifiable | kKeyNull, 0, '0'}};
}

// The key value as a caller sees it: the segments' bytes in order.
inline Bytes KeyValue(const ModelKey& key, const ModelRecord& r) {
  Bytes out;
  // Offset plus length is itself used as an index, so a segment must end before the record's last
  // byte. The highest index these keys form is 5 + 2 = 7, in a record of 8.
  for (const auto& s : key.segments) out.insert(out.end(), &r[s.offset], &r[s.offset + s.length]);
  return out;
}

// The bytes that order the key, or nullopt for a null value.
inline std::optional<Bytes> OrderOfValue(const ModelKey& key, const Bytes& value) {
  Bytes out;
  std::size_t at = 0;
  bool allNull = key.nullable;
  for (const auto& s : key.segments) {
    for (std::size_t i = 0; i < s.length; ++i, ++at) {
      if (value[at] != '0') allNull = false;
      // Complementing a descending byte lets one ascending comparison serve both directions: 'a'
      // (0x61) becomes 0x9E and 'b' (0x62) becomes 0x9D, so 'b' sorts first.
      out.push_back(s.descending ? static_cast<std::uint8_t>(0xFF - value[at]) : value[at]);
    }
  }
  if (allNull) return std::nullopt;
  return out;
}

inline std::optional<Bytes> Order(const ModelKey& key, const ModelRecord& r) {
  return OrderOfValue(key, KeyValue(key, r));
}

using State = std::map<std::int64_t, ModelRecord>;

// Keeps two things apart: the cursor (key, order and id), from which Get Next goes on, and the
// current record, which Update rewrites. A Get Next that reaches the end drops the current record
// but keeps the cursor.
struct ModelBlock {
  bool open = false;
  bool readOnly = false;
  int cursorKey = -1;
  // False with a cursorKey set means there is no place on that key, because Get First found
  // nothing or the record is null there. cursorOrder is then out of date.
  bool positioned = false;
  Bytes cursorOrder;
  std::int64_t cursorId = 0;
  bool hasCurrent = false;
  std::int64_t currentId = 0;
  ModelRecord currentRecord{};
  bool inTransaction = false;
};

// At most one writing transaction exists at a time. It works on a full copy of the records, so
// committing copies it back and rolling back just drops it.
struct Model {
  State committed;
  std::optional<State> pending;  // the state inside the one open transaction
  int transactionOwner = -1;
  std::optional<State> views[2];  // what a read-only block's transaction sees
  ModelBlock blocks[2];

  // A block with a view reads the view, the owner of the transaction reads its own pending writes,
  // and otherwise the committed records are read. Uncommitted changes thus stay hidden from the
  // other block.
  State& stateOf(int block) {
    if (views[block]) return *views[block];
    return (pending && transactionOwner == block) ? *pending : committed;
  }

  // The first record along `key` after (order, id), or the first of all when `after` is empty.
  static std::optional<std::pair<std::int64_t, ModelRecord>> Seek(
      const State& state, const ModelKey& key,
      const std::optional<std::pair<Bytes, std::int64_t>>& after) {
    // Keeps the smallest place strictly beyond `after`; without the strictness Get Next would
    // return the same record again. Places compare by order bytes, then by id, so duplicates come
    // in insertion order: with ids 2 and 5 both "aa" and `after` at ("aa", 2), the result is 5.
    std::optional<std::pair<Bytes, std::int64_t>> best;
    std::optional<std::pair<std::int64_t, ModelRecord>> found;
    for (const auto& [id, r] : state) {
      auto order = Order(key, r);
      if (!order) continue;
      std::pair<Bytes, std::int64_t> place{*order, id};
      if (after && !(place > *after)) continue;
      if (!best || place < *best) {
        best = place;
        found = {id, r};
      }
    }
    return found;
  }

  // self is the id being rewritten, so that an update does not collide with its own stored record.
  // Inserts pass -1, which matches nothing because ids start at 1.
  static bool Collides(const State& state, const ModelRecord& r, std::int64_t self) {
    for (const auto& key : ModelKeys()) {
      if (key.duplicates) continue;
      auto order = Order(key, r);
      if (!order) continue;
      for (const auto& [id, other] : state) {
        if (id != self && Order(key, other) == order) return true;
      }
    }
    return false;
  }

  bool lockedByOther(int block) const { return pending.has_value() && transactionOwner != block; }

  // A record that is null on this key still becomes current and can be updated, but the cursor
  // gets no place, so a following Get Next answers end of file.
  void position(ModelBlock& b, int key, std::int64_t id, const ModelRecord& r) {
    b.hasCurrent = true;
    b.currentId = id;
    b.currentRecord = r;
    b.cursorKey = key;
    b.cursorId = id;
    auto order = Order(ModelKeys()[static_cast<std::size_t>(key)], r);
    b.positioned = order.has_value();
    if (order) b.cursorOrder = *order;
  }

  // Only for a writing transaction: with commit set, pending must hold a state. A read-only
  // block's view is dropped by the callers instead.
  void endTransaction(int block, bool commit) {
    if (commit) committed = *pending;
    pending.reset();
    transactionOwner = -1;
    blocks[block].inTransaction = false;
  }
};

// One call as both sides see it.
struct Outcome {
  int status = 0;
  Bytes record;  // for a successful Get
  Bytes key;     // for a successful Get, Insert or Update
};

// Good for one run: run() creates the file again but does not reset the model or the log.
class Driver {
 public:
  explicit Driver(std::string path) : m_path(std::move(path)) {}

  // Runs the sequence; returns an empty string when the record manager matched the model.
  std::string run(const std::uint8_t* data, std::size_t size) {
    m_data = data;
    m_size = size;
    m_at = 0;
    SetBusyTimeout(0);
    std::vector<std::uint8_t> definition =
        MakeFileDefinition(kModelRecordLength, 512, ModelSegmentDefinitions());
    std::uint16_t length = static_cast<std::uint16_t>(definition.size());
    std::vector<char> name(m_path.begin(), m_path.end());
    name.push_back('\0');
    PositionBlock unused;
    if (int s = BtrvCallQuiet(kBtrCreate, unused, definition.data(), length, name.data(), 0);
        s != 0) {
      SetBusyTimeout(5000);
      return "create failed with status " + std::to_string(s);
    }
    std::string failure;
    for (int b = 0; b < 2 && failure.empty(); ++b) {
      std::uint16_t unusedLength = 0;
      if (int s = BtrvCallQuiet(kBtrOpen, m_blocks[b], nullptr, unusedLength, name.data(), 0);
          s != kBtrOk) {
        failure = "open failed with status " + std::to_string(s);
      }
      m_model.blocks[b].open = true;
    }
    // A step takes at least two bytes, so 600 bytes give at most 300 steps; the limit of 400
    // matters only for inputs of more than 800.
    for (int step = 0; step < 400 && m_at < m_size && failure.empty(); ++step)
      failure = this->step();
    // Statuses are ignored, since the sequence may have closed a block already. Both sides close
    // before the final listing, so a transaction left open must be rolled back in the file just as
    // in the model.
    for (auto& b : m_blocks) {
      std::uint16_t unusedLength = 0;
      BtrvCallQuiet(kBtrClose, b, nullptr, unusedLength, nullptr, 0);
    }
    closeModel(0);
    closeModel(1);
    if (failure.empty()) failure = compareListings();
    SetBusyTimeout(5000);
    if (!failure.empty()) {
      failure += '\n';
      failure += m_log.str();
    }
    return failure;
  }

 private:
  std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }

  // With four letters a two-byte key has only 16 values, so duplicates and collisions come up
  // often. '0' is needed for null values, and 0xFF shows whether bytes compare as unsigned.
  std::uint8_t letter() {
    static constexpr std::uint8_t kLetters[] = {'0', 'a', 'b', 0xFF};
    return kLetters[next() % 4];
  }

  ModelRecord randomRecord() {
    ModelRecord r;
    for (auto& c : r) c = letter();
    return r;
  }

  static std::string Hex(const Bytes& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
    return out;
  }

  // The model works out its answer without looking at the real result. Each call is logged before
  // it is checked, so that a mismatch still has its call in the log.
  std::string step() {
    // The kinds of call, weighted so that listings run long and both blocks mostly stay open.
    static constexpr int kKinds[32] = {0, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 5, 5,  5,  5,
                                       5, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 10, 10, 10};
    // Bit 0 picks the block and the next five bits the kind: selector 41 gives block 1 and index
    // 20, which is kind 8, Get Next.
    const std::uint8_t selector = next();
    const int block = selector & 1;
    int kind = kKinds[(selector >> 1) % 32];
    ModelBlock& mb = m_model.blocks[block];
    // Mostly a key of the file (5 is none); Get Next mostly along the key of the last Get.
    const std::uint8_t keyByte = next();
    int keyChoice = (keyByte % 16 == 0) ? 5 : keyByte % 5;
    // A key byte of 16 gives the cursor's key here instead of 5. With 17, where 17 % 8 is 1, key 2
    // is kept and may meet the different-key status.
    if (kind == 8 && mb.cursorKey >= 0 && keyByte % 8 != 1) keyChoice = mb.cursorKey;
    // Both bits are clear in a quarter of all byte values; the call then keeps its kind, so calls
    // on a closed block are tried too.
    if (!mb.open && (keyByte & 0x60) != 0) kind = 0;  // a closed block is mostly opened again
    PositionBlock& pb = m_blocks[block];

    Outcome expected;
    Outcome actual;
    // The zero fill ends the file name that Open copies in, so the path must be shorter than 256
    // bytes.
    std::array<std::uint8_t, 256> keyBuffer{};
    std::array<std::uint8_t, kModelRecordLength> record{};
    std::uint16_t length = kModelRecordLength;
    int operation = kBtrGetFirst;
    const bool validKey = keyChoice < 5;
    const ModelKey* key = validKey ? &ModelKeys()[static_cast<std::size_t>(keyChoice)] : nullptr;

    switch (kind) {
      case 0: {  // Open, now and then read-only
        operation = kBtrOpen;
        bool readOnly = next() % 4 == 0;
        std::copy(m_path.begin(), m_path.end(), keyBuffer.begin());
        actual.status = BtrvCallQuiet(kBtrOpen, pb, record.data(), length, keyBuffer.data(),
                                      readOnly ? kOpenReadOnly : kOpenNormal);
        // Open on a block that is already open counts as closing it first, so its transaction is
        // rolled back.
        if (mb.open) closeModel(block);
        mb = ModelBlock{};
        mb.open = true;
        mb.readOnly = readOnly;
        expected.status = kBtrOk;
        m_log << "b" << block << " open" << (readOnly ? " ro" : "") << "\n";
        return check(operation, expected, actual);
      }
      case 1:
        operation = kBtrClose;
        actual.status = BtrvCallQuiet(kBtrClose, pb, record.data(), length, keyBuffer.data(), 0);
        expected.status = mb.open ? kBtrOk : kBtrFileNotOpen;
        if (mb.open) closeModel(block);
        m_log << "b" << block << " close\n";
        return check(operation, expected, actual);
      case 2:
      case 3:
      case 4: {  // Insert or Update
        operation = kind == 2 ? kBtrInsert : kBtrUpdate;
        ModelRecord r = randomRecord();
        if (operation == kBtrUpdate && next() % 4 != 0) {  // mostly keep key 0 unchanged
          r[0] = mb.currentRecord[0];
          r[1] = mb.currentRecord[1];
        }
        std::copy(r.begin(), r.end(), record.begin());
        actual.status =
            BtrvCallQuiet(operation, pb, record.data(), length, keyBuffer.data(), keyChoice);
        m_log << "b" << block << (operation == kBtrInsert ? " insert " : " update ")
              << Hex(Bytes(r.begin(), r.end())) << " key " << keyChoice << "\n";
        expected.status = write(block, operation, r, keyChoice);
        if (expected.status == kBtrOk && key) expected.key = KeyValue(*key, r);
        if (actual.status == kBtrOk && key) {
          // Cut to the model's key length. If the model expected a failure that length is zero,
          // and check() reports the differing status first.
          actual.key.assign(keyBuffer.begin(),
                            keyBuffer.begin() + static_cast<long>(expected.key.size()));
        }
        return check(operation, expected, actual);
      }
      case 5:
      case 6: {  // Get Equal: a value of a record that exists, or any value
        operation = kBtrGetEqual;
        Bytes value;
        const State& state = m_model.stateOf(block);
        if (key && !state.empty() && next() % 4 != 0) {
          auto it = state.begin();
          std::advance(it, next() % state.size());
          value = KeyValue(*key, it->second);
        } else if (key) {
          ModelRecord r = randomRecord();
          value = KeyValue(*key, r);
        }
        std::copy(value.begin(), value.end(), keyBuffer.begin());
        actual.status =
            BtrvCallQuiet(operation, pb, record.data(), length, keyBuffer.data(), keyChoice);
        m_log << "b" << block << " getEqual " << Hex(value) << " key " << keyChoice << "\n";
        expected = get(block, operation, keyChoice, value);
        break;
      }
      case 7:
      case 8:
      case 9:
        operation = kind == 7 ? kBtrGetFirst : kBtrGetNext;
        actual.status =
            BtrvCallQuiet(operation, pb, record.data(), length, keyBuffer.data(), keyChoice);
        m_log << "b" << block << (operation == kBtrGetFirst ? " getFirst" : " getNext") << " key "
              << keyChoice << "\n";
        expected = get(block, operation, keyChoice, {});
        break;
      default: {
        static constexpr int kTransactionOps[] = {kBtrBeginTransaction, kBtrEndTransaction,
                                                  kBtrAbortTransaction, kBtrBeginTransaction};
        operation = kTransactionOps[next() % 4];
        actual.status = BtrvCallQuiet(operation, pb, record.data(), length, keyBuffer.data(), 0);
        m_log << "b" << block << " transaction " << operation << "\n";
        expected.status = transaction(block, operation);
        return check(operation, expected, actual);
      }
    }
    if (actual.status == kBtrOk) {
      actual.record.assign(record.begin(), record.end());
      actual.key.assign(keyBuffer.begin(),
                        keyBuffer.begin() + static_cast<long>(expected.key.size()));
      if (length != kModelRecordLength) return "data length " + std::to_string(length);
    }
    return check(operation, expected, actual);
  }

  // A view must not go through endTransaction(), which would drop the other block's pending writes
  // and its ownership.
  void closeModel(int block) {
    if (m_model.views[block]) {
      m_model.views[block].reset();
    } else if (m_model.blocks[block].inTransaction) {
      m_model.endTransaction(block, false);
    }
    m_model.blocks[block] = ModelBlock{};
  }

  // The order of the tests decides which status wins when several apply, so it is part of the
  // model. An Update that changes key 0, for instance, gives kBtrKeyNotModifiable even while the
  // other block holds the lock.
  int write(int block, int operation, const ModelRecord& r, int keyChoice) {
    ModelBlock& b = m_model.blocks[block];
    if (!b.open) return kBtrFileNotOpen;
    if (keyChoice >= 5) return kBtrInvalidKeyNumber;
    if (b.readOnly) return kBtrAccessDenied;
    if (operation == kBtrUpdate) {
      if (!b.hasCurrent) return kBtrInvalidPositioning;
      // Checked against the record as it is stored now.
      const State& now = m_model.stateOf(block);
      auto stored = now.find(b.currentId);
      if (stored == now.end()) return kBtrInvalidPositioning;
      for (const auto& key : ModelKeys()) {
        if (!key.modifiable && Order(key, stored->second) != Order(key, r)) {
          return kBtrKeyNotModifiable;
        }
      }
    }
    if (m_model.lockedByOther(block)) return kBtrRecordLocked;
    State& state = m_model.stateOf(block);
    std::int64_t id = 0;
    if (operation == kBtrInsert) {
      if (Model::Collides(state, r, -1)) return kBtrDuplicateKey;
      // Ids come back into use after a rollback: with 1 to 3 committed an insert gets 4, and after
      // an abort the next insert gets 4 again.
      id = state.empty() ? 1 : state.rbegin()->first + 1;
      state[id] = r;
      m_model.position(b, keyChoice, id, r);
      return kBtrOk;
    }
    id = b.currentId;
    if (!state.count(id)) return kBtrInvalidPositioning;
    if (Model::Collides(state, r, id)) return kBtrDuplicateKey;
    state[id] = r;
    b.currentRecord = r;
    // The cursor moves with the record but stays on its own key, whatever keyChoice was. cursorId
    // already names this record, because position() sets both ids together.
    if (b.cursorKey >= 0) {
      auto order = Order(ModelKeys()[static_cast<std::size_t>(b.cursorKey)], r);
      b.positioned = order.has_value();
      if (order) b.cursorOrder = *order;
    }
    return kBtrOk;
  }

  Outcome get(int block, int operation, int keyChoice, const Bytes& value) {
    Outcome out;
    ModelBlock& b = m_model.blocks[block];
    if (!b.open) return {kBtrFileNotOpen, {}, {}};
    if (keyChoice >= 5) return {kBtrInvalidKeyNumber, {}, {}};
    const ModelKey& key = ModelKeys()[static_cast<std::size_t>(keyChoice)];
    const State& state = m_model.stateOf(block);
    std::optional<std::pair<std::int64_t, ModelRecord>> found;
    if (operation == kBtrGetNext) {
      if (b.cursorKey < 0) return {kBtrInvalidPositioning, {}, {}};
      if (b.cursorKey != keyChoice) return {kBtrDifferentKeyNumber, {}, {}};
      if (!b.positioned) return {kBtrEndOfFile, {}, {}};
      found = Model::Seek(state, key, std::make_pair(b.cursorOrder, b.cursorId));
      // The cursor stays where it was, so a record written beyond it later is found by the next
      // Get Next.
      if (!found) {
        b.hasCurrent = false;
        return {kBtrEndOfFile, {}, {}};
      }
    } else if (operation == kBtrGetFirst) {
      found = Model::Seek(state, key, std::nullopt);
      // The key is remembered without a place, so Get Next along it gives end of file rather than
      // invalid positioning.
      if (!found) {
        b.hasCurrent = false;
        b.cursorKey = keyChoice;
        b.positioned = false;
        return {kBtrEndOfFile, {}, {}};
      }
    } else {
      auto order = OrderOfValue(key, value);
      if (order) {
        // INT64_MIN lies below every id, so Seek returns the first record at or after the value.
        // That record may hold a greater value, hence the comparison: on an ascending key, looking
        // for "ab" among "aa" and "bb" yields "bb", which is rejected.
        auto candidate = Model::Seek(state, key, std::make_pair(*order, INT64_MIN));
        if (candidate && Order(key, candidate->second) == order) found = candidate;
      }
      if (!found) {
        b.hasCurrent = false;
        b.cursorKey = -1;
        return {kBtrKeyNotFound, {}, {}};
      }
    }
    m_model.position(b, keyChoice, found->first, found->second);
    out.record.assign(found->second.begin(), found->second.end());
    out.key = KeyValue(key, found->second);
    return out;
  }

  int transaction(int block, int operation) {
    ModelBlock& b = m_model.blocks[block];
    if (!b.open) return kBtrFileNotOpen;
    if (operation == kBtrBeginTransaction) {
      if (b.inTransaction) return kBtrTransactionActive;
      if (b.readOnly) {
        // A read-only block's transaction takes no lock: a view of the file as at Begin.
        b.inTransaction = true;
        m_model.views[block] = m_model.committed;
        return kBtrOk;
      }
      if (m_model.pending) return kBtrFileLocked;
      m_model.pending = m_model.committed;
      m_model.transactionOwner = block;
      b.inTransaction = true;
      return kBtrOk;
    }
    if (!b.inTransaction) return kBtrNoTransaction;
    // The current record may have been inserted in this transaction and be gone now. The cursor is
    // kept, since Seek needs no record to exist at its place.
    if (operation == kBtrAbortTransaction) b.hasCurrent = false;
    if (m_model.views[block]) {
      m_model.views[block].reset();
      b.inTransaction = false;
      return kBtrOk;
    }
    m_model.endTransaction(block, operation == kBtrEndTransaction);
    return kBtrOk;
  }

  // Reports the first difference in the order status, record, key; an empty string means
  // agreement. Record and key count only when the call succeeded.
  std::string check(int operation, const Outcome& expected, const Outcome& actual) {
    m_log << "  -> " << actual.status << "\n";
    std::ostringstream out;
    if (expected.status != actual.status) {
      out << "operation " << operation << ": status " << actual.status << ", model "
          << expected.status;
    } else if (expected.status == kBtrOk && expected.record != actual.record) {
      out << "operation " << operation << ": record " << Hex(actual.record) << ", model "
          << Hex(expected.record);
    } else if (expected.status == kBtrOk && expected.key != actual.key) {
      out << "operation " << operation << ": key " << Hex(actual.key) << ", model "
          << Hex(expected.key);
    }
    return out.str();
  }

  // Every key walked through a fresh block against the model's committed records.
  std::string compareListings() {
    PositionBlock reader;
    std::vector<char> name(m_path.begin(), m_path.end());
    name.push_back('\0');
    std::uint16_t length = 0;
    if (int s = BtrvCallQuiet(kBtrOpen, reader, nullptr, length, name.data(), 0); s != 0) {
      return "reopen failed with status " + std::to_string(s);
    }
    for (int k = 0; k < 5; ++k) {
      const ModelKey& key = ModelKeys()[static_cast<std::size_t>(k)];
      std::vector<Bytes> want;
      // Each record found is the starting place for the next. Order() has a value here because
      // Seek() skips records that are null on the key.
      for (auto found = Model::Seek(m_model.committed, key, std::nullopt); found;
           found = Model::Seek(m_model.committed, key,
                               std::make_pair(*Order(key, found->second), found->first))) {
        want.emplace_back(found->second.begin(), found->second.end());
      }
      std::vector<Bytes> got;
      std::array<std::uint8_t, kModelRecordLength> record{};
      std::array<std::uint8_t, 256> keyBuffer{};
      for (int op = kBtrGetFirst;; op = kBtrGetNext) {
        length = kModelRecordLength;
        int s = BtrvCallQuiet(op, reader, record.data(), length, keyBuffer.data(), k);
        if (s == kBtrEndOfFile) break;
        if (s != kBtrOk) return "listing failed with status " + std::to_string(s);
        got.emplace_back(record.begin(), record.end());
        // Ends a listing that would run for ever: with 3 records wanted it stops at 5, which
        // already differs.
        if (got.size() > want.size() + 1) break;
      }
      if (got != want) {
        return "listing along key " + std::to_string(k) + ": " + std::to_string(got.size()) +
               " records, model " + std::to_string(want.size());
      }
    }
    return {};
  }

  std::string m_path;
  const std::uint8_t* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_at = 0;
  Model m_model;
  PositionBlock m_blocks[2];
  std::ostringstream m_log;
};

}  // namespace ringwald::data::model
