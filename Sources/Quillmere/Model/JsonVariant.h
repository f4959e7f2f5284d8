// Stored records travel to the pages in their JSON form as QVariant maps and lists, so a page
// sees exactly the keys and values of the state files. Pure functions; any thread.
#pragma once

#include <QVariant>

#include "StorrowCore/JsonCoding.h"

namespace Quillmere {

QVariant variantFromJson(const StorrowCore::Json& value);
// Maps, lists, texts, flags, numbers and dates (as seconds since 2001, the state files' form);
// any other variant, and an invalid date, becomes null.
StorrowCore::Json jsonFromVariant(const QVariant& value);

}  // namespace Quillmere
