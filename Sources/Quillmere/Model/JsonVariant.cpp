/*
 * Converts recursively between JSON values and Qt variants, one switch for each direction.
 * Containers call the same function for their members, so nesting is kept to any depth the stack
 * allows. The way back is not a mirror image: numbers may change between floating and integer
 * form, and dates turn into plain numbers.
 */
#include "Model/JsonVariant.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>

#include "StorrowCore/Date.h"

namespace Quillmere {

using StorrowCore::Json;

QVariant variantFromJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: {
      QVariantMap map;
      for (auto it = value.begin(); it != value.end(); ++it)
        map.insert(QString::fromStdString(it.key()), variantFromJson(it.value()));
      return map;
    }
    case Json::value_t::array: {
      QVariantList list;
      list.reserve(static_cast<qsizetype>(value.size()));
      for (const auto& item : value) list.push_back(variantFromJson(item));
      return list;
    }
    case Json::value_t::string: return QString::fromStdString(value.get<std::string>());
    case Json::value_t::boolean: return value.get<bool>();
    case Json::value_t::number_integer: return QVariant::fromValue<qint64>(value.get<std::int64_t>());
    // Kept apart from signed integers because values above the signed 64-bit maximum would not fit
    // there.
    case Json::value_t::number_unsigned: return QVariant::fromValue<quint64>(value.get<std::uint64_t>());
    case Json::value_t::number_float: return value.get<double>();
    // Null becomes an invalid variant, which jsonFromVariant turns back into null.
    default: return {};
  }
}

Json jsonFromVariant(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QVariantMap: {
      Json out = Json::object();
      const auto map = value.toMap();
      for (auto it = map.begin(); it != map.end(); ++it) out[it.key().toStdString()] = jsonFromVariant(it.value());
      return out;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      Json out = Json::array();
      for (const auto& item : value.toList()) out.push_back(jsonFromVariant(item));
      return out;
    }
    case QMetaType::QString: return value.toString().toStdString();
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: return static_cast<std::int64_t>(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong: return static_cast<std::uint64_t>(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
      // For example, 3.0 is stored as 3 and 2.5 stays as it is. The bound lies just below 2^53,
      // where doubles still hold every integer exactly. NaN fails the comparison and infinity
      // fails the bound, so neither reaches the cast.
      double number = value.toDouble();
      // QML hands whole numbers over as doubles; keep them integers so integer fields read back.
      if (std::trunc(number) == number && std::abs(number) < 9.0e15) return static_cast<std::int64_t>(number);
      return number;
    }
    case QMetaType::QDateTime: {
      // QML hands a JavaScript Date over as a QDateTime; the state files keep seconds since 2001.
      QDateTime date = value.toDateTime();
      if (!date.isValid()) return nullptr;
      // Dividing as a double keeps the milliseconds: 1500 ms after the reference date gives 1.5.
      return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0 -
             static_cast<double>(StorrowCore::kReferenceDateOffsetSeconds);
    }
    default: return nullptr;
  }
}

}  // namespace Quillmere
