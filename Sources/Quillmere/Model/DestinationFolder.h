// Pieces of the job's destination folder name shared by the preview and the queue: cleaning a
// template value and the folder template without its date. Pure; any thread.
#pragma once

#include <QString>

#include <string>

namespace Quillmere {

// "/", ":", "\" and control characters become "_" (one per character as the user sees it),
// white space is trimmed, "." and ".." become "_", and at most 100 characters remain, fewer
// when they would not fit one folder name (255 bytes of UTF-8): the cut falls between two
// characters as the user sees them.
QString cleanTemplateValue(const QString& value);

// The template with every "{date}" removed together with the "/" right after it, so that
// "{date}/{project}" leaves "{project}" rather than an absolute "/{project}".
std::string undatedTemplate(const std::string& templateText);

}  // namespace Quillmere
