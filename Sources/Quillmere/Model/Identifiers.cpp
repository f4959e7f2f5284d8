/*
 * Makes and checks UUID texts: the random and the seed-based maker share one upper-casing
 * formatter, so both return the form the check accepts.
 */
#include "Model/Identifiers.h"

#include <QUuid>

#include <algorithm>

#include "StorrowCore/Uuid.h"

namespace Quillmere {

namespace {

std::string canonicalText(const QUuid& uuid) { return uuid.toString(QUuid::WithoutBraces).toUpper().toStdString(); }

}  // namespace

std::string newIdentifier() { return canonicalText(QUuid::createUuid()); }

std::string identifierFrom(std::string_view seed) {
  // Our own namespace for name-based identifiers; any fixed UUID serves.
  static const QUuid space(QStringLiteral("6C0B8E1A-3D52-4F7B-9A41-2E8D5C7F9B13"));
  return canonicalText(QUuid::createUuidV5(space, QByteArray(seed.data(), static_cast<qsizetype>(seed.size()))));
}

bool isCanonicalIdentifier(std::string_view text) {
  // Lower-case letters are refused, so one UUID cannot pass under two spellings that differ only
  // in case.
  return StorrowCore::isUuidText(text) &&
         std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace Quillmere
