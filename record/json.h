// JSON text read as strictly as RFC 8259 has it, into values that compare and print as recorded
// states need: numbers compare by value whatever their kind, an object keeps each key once (the last
// given), and levels nested too deeply are read through but not kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pirunamo::json {

struct Value {
  enum class Kind : uint8_t { Null, Boolean, Unsigned, Negative, Float, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  uint64_t whole = 0;        // Unsigned: a whole number of at least zero, as written
  int64_t negative = 0;      // Negative: a whole number written with a minus sign
  double number = 0;         // Float: a number written with a point or an exponent, or too long to be whole
  std::string text;          // String
  std::vector<Value> items;  // an array's items, or an object's values
  std::vector<std::string> keys;  // an object's keys, in the order of their bytes, beside its values
};

// Why a text could not be read: not JSON (a UTF-8 byte order mark may lead), a number beyond the
// largest double, or something within more than `deepest` arrays and objects.
enum class Fault : uint8_t { None, Syntax, OutOfRange, TooDeep };

struct Parsed {
  Value value;
  Fault fault = Fault::None;  // the first that reading met; too deep only when nothing else
};

Parsed parse(std::string_view text, int deepest);

// Equal as JSON values: numbers of any two kinds by their values.
bool same(const Value& a, const Value& b);

// The value as compact JSON: a number that is not whole-written with a point or an exponent ("3.0",
// "1e+100"), strings escaped only where they must be.
std::string text(const Value& v);

}  // namespace pirunamo::json
