/*
 * Maps symbol names to glyphs of the icon font through one constant table, which symbolTable
 * exposes whole and symbolGlyph searches by name. Nothing is built at run time and nothing
 * changes, so calls need no order and no locking.
 */
#include "Views/Theme/SymbolTable.h"

#include <iterator>

namespace Quillmere {

namespace {

// Names must be unique, since the search stops at the first match and a second row with the same
// name would never be reached. Glyphs may repeat: externaldrive and internaldrive both use 0xe1db,
// and the plain and filled warning triangles share 0xe002, so a glyph cannot be traced back to one
// name. A codepoint has to fit in 16 bits; a larger constant is rejected by the compiler as a
// narrowing conversion.
constexpr SymbolGlyph glyphs[] = {
    {"square.and.arrow.down", 0xe2c4},              // file_download
    {"list.bullet.rectangle", 0xe0ee},              // list_alt
    {"square.stack.3d.up", 0xe53b},                 // layers
    {"clock.arrow.circlepath", 0xe889},             // history
    {"slider.horizontal.3", 0xe429},                // tune
    {"questionmark.circle", 0xe8fd},                // help_outline
    {"arrow.clockwise", 0xe5d5},                    // refresh
    {"plus", 0xe145},                               // add
    {"checkmark.square.fill", 0xe834},              // check_box
    {"square", 0xe835},                             // check_box_outline_blank
    {"sdcard", 0xe623},                             // sd_card
    {"folder", 0xe2c7},                             // folder
    {"externaldrive", 0xe1db},                      // storage
    {"internaldrive", 0xe1db},                      // storage
    {"play.circle", 0xe039},                        // play_circle_outline
    {"line.3.horizontal.decrease.circle", 0xe152},  // filter_list
    {"folder.badge.gearshape", 0xe2cc},             // create_new_folder
    {"timelapse", 0xe422},                          // timelapse
    {"checkmark.shield", 0xe8e8},                   // verified_user
    {"checkmark.seal", 0xe86c},                     // check_circle
    {"doc.text", 0xe873},                           // description
    {"keyboard", 0xe312},                           // keyboard
    {"app.badge", 0xe5c3},                          // apps
    {"pause.circle", 0xe036},                       // pause_circle_outline
    {"circle.lefthalf.filled", 0xe1ae},             // brightness_medium
    {"speaker.wave.2", 0xe050},                     // volume_up
    {"network", 0xe8be},                            // settings_ethernet
    {"arrow.down.to.line", 0xe258},                 // vertical_align_bottom
    {"eject", 0xe8fb},                              // eject
    {"plus.rectangle.on.folder", 0xe2cc},           // create_new_folder
    {"text.badge.plus", 0xe03b},                    // playlist_add
    {"camera", 0xe412},                             // photo_camera
    {"magnifyingglass", 0xe8b6},                    // search
    {"eye", 0xe8f4},                                // visibility
    {"xmark", 0xe5cd},                              // close
    {"checkmark.circle", 0xe92d},                   // check_circle_outline
    {"info.circle", 0xe88f},                        // info_outline
    {"doc.text.magnifyingglass", 0xe880},           // find_in_page
    {"photo", 0xe410},                              // photo
    {"film", 0xe02c},                               // movie
    {"waveform", 0xe1b8},                           // graphic_eq
    {"doc", 0xe24d},                                // insert_drive_file
    {"arrow.up.forward.app", 0xe89e},               // open_in_new
    {"exclamationmark.triangle", 0xe002},           // warning
    // The transfer block and the destination column.
    {"checkmark.circle.fill", 0xe86c},        // check_circle
    {"arrow.down.right.circle", 0xf001},      // downloading
    {"circle.dashed", 0xe836},                // radio_button_unchecked
    {"play.fill", 0xe037},                    // play_arrow
    {"pause.fill", 0xe034},                   // pause
    {"stop.fill", 0xe047},                    // stop
    {"minus.circle", 0xe15d},                 // remove_circle_outline
    {"arrow.up.forward", 0xf1e1},             // north_east
    {"externaldrive.badge.plus", 0xe65c},     // add_to_drive
    {"exclamationmark.circle", 0xe001},       // error_outline
    {"arrow.triangle.branch", 0xe0b6},        // call_split
    {"arrow.triangle.2.circlepath", 0xe627},  // sync
    // The workflow, queue and history pages.
    {"exclamationmark.triangle.fill", 0xe002},  // warning
    {"rectangle.stack", 0xe8e9},                // view_agenda
    {"rectangle.stack.badge.plus", 0xe03c},     // queue
    {"square.stack", 0xe3e0},                   // filter_none
    {"trash", 0xe872},                          // delete
    {"stop.circle", 0xe888},                    // highlight_off
    {"clock.badge.checkmark", 0xe614},          // event_available
    {"chevron.left", 0xe5cb},                   // chevron_left
    {"chevron.right", 0xe5cc},                  // chevron_right
};

}  // namespace

// The span points at the static table, so it stays valid for the whole run, and its length follows
// the number of rows by itself.
std::span<const SymbolGlyph> symbolTable() { return glyphs; }

QString symbolGlyph(const QString& symbol) {
  // Walks the rows in order and compares the whole name, with case: "square" does not match
  // "square.stack", and "Plus" finds nothing. For "plus" the first seven rows fail, the eighth
  // matches, and the result is a string of the single character 0xe145. The cost grows with the
  // table, which is short.
  for (const SymbolGlyph& glyph : glyphs)
    if (symbol == QLatin1String(glyph.symbol)) return QString(QChar(glyph.codepoint));
  // Reached for unknown names and for an empty one, as no row has an empty name. Symbols::glyph
  // relies on this empty result to notice a missing row.
  return {};
}

}  // namespace Quillmere
