// The destination column: modes, algorithm menu, toggles, cards, hints, path preview, the start
// bar and the folder layout picker.
#include <QStringList>

#include <gtest/gtest.h>

#include "Views/Workbench/DestinationPanel.h"
#include "Views/Workbench/FolderLayouts.h"
#include "Views/Workbench/StartBar.h"

namespace Quillmere {
namespace {

// Checks the functions that turn SavedSettings, target facts and start bar input into the texts,
// flags and symbols of the destination column, the start bar and the folder layout picker. Most
// tests walk a table of cases: they fill a plain input struct, call one function and compare its
// result field by field. The helper labels flattens a choice list into strings and adds a star to
// the selected entry, so one comparison covers order, wording and selection. The tests share no
// state, and the paths they use are plain text that is never created on disk.
QStringList labels(const std::vector<ChoiceItem>& items) {
  QStringList out;
  for (const auto& item : items) out.append(item.label + (item.selected ? QStringLiteral("*") : QString()));
  return out;
}

// Quick mode hides the algorithm menu by returning an empty list, while the stored algorithm stays
// in the settings. The test goes from the default mode to quick, dual and safe on one settings
// object, so the order of its steps matters.
TEST(DestinationPanel, ModeSegmentsAndAlgorithmMenuHiddenInQuickModeKeepingTheValue) {
  SavedSettings settings;
  settings.verification = StorrowCore::VerificationMode::md5;
  // Only the algorithm was set above, so the star on the second entry also shows that a fresh
  // SavedSettings starts in safe mode.
  EXPECT_EQ(labels(modeChoices(settings)), (QStringList{"快速拷贝", "安全校验*", "双盘备份"}));
  EXPECT_EQ(labels(verificationChoices(settings)), (QStringList{"SHA-256（推荐）", "XXHash64", "MD5*", "BLAKE3"}));
  // The value is a key of its own and differs from the label: the entry shown as "XXHash64"
  // carries "xxh64".
  EXPECT_EQ(verificationChoices(settings)[1].value, QStringLiteral("xxh64"));

  settings.mode = WorkflowMode::quick;
  EXPECT_TRUE(verificationChoices(settings).empty());
  auto notes = modeNotes(settings);
  EXPECT_TRUE(notes.showQuickNote);
  EXPECT_FALSE(notes.showVerificationMenu);
  EXPECT_EQ(notes.verificationNote, QStringLiteral("当前：快速模式，未核验内容。已有同名文件仍须核对后处理。"));
  // Neither verificationChoices nor modeNotes may reset the algorithm, otherwise the way back out
  // of quick mode would lose the user's MD5.
  EXPECT_EQ(settings.verification, StorrowCore::VerificationMode::md5);

  settings.mode = WorkflowMode::dual;  // back out of quick: MD5 is selected again
  EXPECT_EQ(labels(verificationChoices(settings)), (QStringList{"SHA-256（推荐）", "XXHash64", "MD5*", "BLAKE3"}));
  notes = modeNotes(settings);
  EXPECT_TRUE(notes.showDualRelay);
  EXPECT_FALSE(notes.showQuickNote);
  EXPECT_EQ(notes.verificationNote, QStringLiteral("所选算法逐文件写后复核。自动保存报告、校验清单和日志。"));
  settings.mode = WorkflowMode::safe;
  // The relay note belongs to dual mode alone, so it must go away again once the mode is safe.
  EXPECT_FALSE(modeNotes(settings).showDualRelay);
}

// Both flags switch together, so each row pins both captions at once. The labels and the order
// must be the same in the two rows.
TEST(DestinationPanel, ToggleRules) {
  struct Case {
    bool mediaOnly, proxies;
    const char* mediaCaption;
    const char* proxyCaption;
    bool scopeTogglesEnabled;
  };
  const Case cases[] = {
      {false, false, "保留工程伴随文件；忽略隐藏项、链接及索尼视频缩略图", "代理文件直接存入“视频代理”，不保留子目录",
       false},
      {true, true, "不含 XMP/XML 等伴随文件，请勿据此清卡", "排除代理及明确关联的伴随文件", true},
  };
  for (const auto& c : cases) {
    SavedSettings settings;
    settings.mediaOnly = c.mediaOnly;
    settings.excludeVideoProxies = c.proxies;
    settings.classify = false;  // a disabled toggle still shows its stored value
    auto toggles = optionToggles(settings);
    // Fatal on purpose: the checks below index up to toggles[4] and would read past the end of a
    // shorter list.
    ASSERT_EQ(toggles.size(), 5u);
    QStringList order;
    for (const auto& t : toggles) order.append(t.key);
    // The later checks address the toggles by position, so the key order is fixed first.
    EXPECT_EQ(order, (QStringList{"mediaOnly", "excludeVideoProxies", "classify", "keepParents", "dated"}));
    EXPECT_EQ(toggles[0].label, QStringLiteral("仅拷贝媒体"));
    EXPECT_EQ(toggles[0].caption, QString::fromUtf8(c.mediaCaption));
    EXPECT_EQ(toggles[1].label, QStringLiteral("不拷贝视频代理文件"));
    EXPECT_EQ(toggles[1].caption, QString::fromUtf8(c.proxyCaption));
    EXPECT_EQ(toggles[2].label, QStringLiteral("其他媒体按类型分类"));
    EXPECT_EQ(toggles[3].label, QStringLiteral("保留素材父目录"));
    EXPECT_EQ(toggles[4].label, QStringLiteral("按当天日期建目录"));
    EXPECT_FALSE(toggles[2].checked);
    // The test never sets this one, so it shows the default of SavedSettings: parent folders are
    // kept.
    EXPECT_TRUE(toggles[3].checked);
    // The two scope toggles and the date toggle can be used in both rows. Indexes 2 and 3, type
    // sorting and parent folders, are the ones that depend on the scope and carry no caption.
    for (std::size_t i : {0u, 1u, 4u}) EXPECT_TRUE(toggles[i].enabled);
    for (std::size_t i : {2u, 3u}) {
      EXPECT_EQ(toggles[i].enabled, c.scopeTogglesEnabled);
      EXPECT_TRUE(toggles[i].caption.isEmpty());
    }
    // Only the two scope toggles rescan; the other three only save.
    EXPECT_TRUE(toggles[0].rescans);
    EXPECT_TRUE(toggles[1].rescans);
    EXPECT_FALSE(toggles[2].rescans || toggles[3].rescans || toggles[4].rescans);
  }
}

TEST(DestinationPanel, RolesHintsAndRemovalMoveCardsUp) {
  // The role comes from the position alone: index 0 is the main copy and index n is backup n, so
  // 11 gives "备份 11".
  EXPECT_EQ(targetRole(0), QStringLiteral("主拷贝"));
  EXPECT_EQ(targetRole(1), QStringLiteral("备份 1"));
  EXPECT_EQ(targetRole(2), QStringLiteral("备份 2"));
  EXPECT_EQ(targetRole(11), QStringLiteral("备份 11"));

  struct Case {
    std::size_t count;
    bool empty, another, single;
  };
  // The empty card shows only at zero targets and the single copy hint only at exactly one. Adding
  // another is offered from one target upward.
  for (const auto& c : {Case{0, true, false, false}, Case{1, false, true, true}, Case{2, false, true, false},
                        Case{3, false, true, false}}) {
    auto hints = destinationHints(c.count, false);
    EXPECT_EQ(hints.showEmptyCard, c.empty);
    EXPECT_EQ(hints.showAddAnother, c.another);
    EXPECT_EQ(hints.showSingleCopyHint, c.single) << c.count;
  }
  // The caller decides whether targets share a volume and passes the answer in as the second
  // argument.
  EXPECT_TRUE(destinationHints(2, true).showSameVolumeWarning);

  SavedSettings settings;
  // The list holds "/mnt/a" twice and once more with a trailing slash, to show that removal
  // compares the path text and does not stop at the first hit.
  settings.targets = {{"/mnt/a"}, {"/mnt/b"}, {"/mnt/a"}, {"/mnt/a/"}};
  auto left = withoutTarget(settings, "/mnt/a");
  ASSERT_EQ(left.targets.size(), 2u);  // every exact match goes, "/mnt/a/" stays
  EXPECT_EQ(left.targets[0].path, "/mnt/b");
  // "/mnt/b" was at index 1, a backup. After the removal it stands at index 0, and so its card
  // takes over the main copy role.
  EXPECT_EQ(targetCard(left.targets[0].path, 0, std::nullopt).role, QStringLiteral("主拷贝"));
}

// Three situations must stay apart: facts not read yet (nullopt, so known is false and there is no
// status), a directory that was read and exists, and one that was read and is missing.
TEST(DestinationPanel, CardStatusBySymbolExistenceAndFreeSpace) {
  struct Case {
    std::optional<TargetFacts> facts;
    const char* symbol;
    bool known, exists, buttons;
    const char* status;
  };
  // Sizes use decimal units: 512'000'000 bytes read "512 MB" and 2'000'000'000'000 read "2 TB".
  // The network symbol appears only when the third field is a definite false; an unknown value
  // falls back to the drive symbol.
  const Case cases[] = {
      {std::nullopt, "externaldrive", false, false, false, ""},
      {TargetFacts{true, 2'000'000'000'000, true, 42}, "externaldrive", true, true, true, "可用 2 TB"},
      {TargetFacts{true, 512'000'000, false, 43}, "network", true, true, true, "可用 512 MB"},
      // Free space and locality unreadable: the drive symbol and "0 B".
      {TargetFacts{true, std::nullopt, std::nullopt, 44}, "externaldrive", true, true, true, "可用 0 B"},
      {TargetFacts{true, 0, true, 45}, "externaldrive", true, true, true, "可用 0 B"},
      {TargetFacts{false, std::nullopt, std::nullopt, std::nullopt}, "externaldrive", true, false, false,
       "目录不可用 · 请重新挂载"},
  };
  for (const auto& c : cases) {
    auto card = targetCard("/srv/nas/归档", 1, c.facts);
    // The name is the last component of the path, while the path itself is kept whole.
    EXPECT_EQ(card.name, QStringLiteral("归档"));
    EXPECT_EQ(card.path, QStringLiteral("/srv/nas/归档"));
    EXPECT_EQ(card.role, QStringLiteral("备份 1"));
    EXPECT_EQ(card.symbol, QString::fromUtf8(c.symbol));
    EXPECT_EQ(card.known, c.known);
    EXPECT_EQ(card.exists, c.exists);
    EXPECT_EQ(card.showVolumeButtons, c.buttons);
    EXPECT_EQ(card.statusText, QString::fromUtf8(c.status));
  }
}

TEST(DestinationPanel, SameVolumeNeedsTwoReadableTargetsOnOneFileSystem) {
  // The last field identifies the file system and is the one that differs here, 7 against 8. The
  // other fields are equal, so they cannot cause a difference in the result.
  const TargetFacts onA{true, 1, true, 7};
  const TargetFacts onB{true, 1, true, 8};
  const TargetFacts missing{false, std::nullopt, std::nullopt, std::nullopt};
  using List = std::vector<std::optional<TargetFacts>>;
  // The two targets on one file system need not be neighbours: in {onA, onB, onA} the first and
  // the third match. A target that exists but has no file system number is not counted as a match
  // either.
  const std::pair<List, bool> cases[] = {
      {{}, false},
      {{onA}, false},
      {{onA, onB}, false},
      {{onA, onA}, true},
      {{onA, onB, onA}, true},
      {{onA, missing}, false},       // the missing one takes no part
      {{onA, std::nullopt}, false},  // nor one not read yet
      {{onA, TargetFacts{true, 1, true, std::nullopt}}, false},
  };
  for (const auto& [facts, expected] : cases) EXPECT_EQ(sameVolume(facts), expected) << facts.size();
}

// The type level appears only when both mediaOnly and classify are set. With mediaOnly off, a
// stored classify has no effect on the path, in line with its toggle being disabled then.
TEST(DestinationPanel, PathPreviewByScope) {
  struct Case {
    bool source, mediaOnly, classify;
    const char* expected;
  };
  const Case cases[] = {
      {false, true, true, "选择数据源后显示"},
      {true, true, true, "目标目录 / 2026-12-16/秋 / 类型 / 素材"},
      {true, true, false, "目标目录 / 2026-12-16/秋 / 素材"},
      {true, false, true, "目标目录 / 2026-12-16/秋 / 素材"},
      {true, false, false, "目标目录 / 2026-12-16/秋 / 素材"},
  };
  for (const auto& c : cases) {
    SavedSettings settings;
    settings.mediaOnly = c.mediaOnly;
    settings.classify = c.classify;
    EXPECT_EQ(destinationPathPreview(c.source, QStringLiteral("2026-12-16/秋"), settings),
              QString::fromUtf8(c.expected));
  }
  SavedSettings settings;
  // The folder text goes in as given, so a message about an invalid template shows up in the place
  // of the folder.
  EXPECT_EQ(destinationPathPreview(true, QStringLiteral("模板无效"), settings),
            QStringLiteral("目标目录 / 模板无效 / 素材"));
}

TEST(StartBar, SummaryTitleOpacityAndQueueRow) {
  // Only "/media/u/CARD" has a match, so only rows that select it can get the "重新拷贝" title.
  std::map<std::string, CardCopyMatch> matches{{"/media/u/CARD", {true, true}}};
  struct Case {
    std::size_t targets;
    bool completed;
    std::int64_t bytes;
    bool canStart, busy;
    const char* selected;
    bool listed;
    std::size_t queue;
    const char* targetsText;
    const char* pending;
    const char* title;
    const char* symbol;
    double opacity;
    bool addEnabled;
    const char* link;
  };
  // The pending size is the scanned bytes times the number of targets: 10 GB to 3 targets gives 30
  // GB, 12.25 GB to 2 gives 24.5 GB, and 5 MB to none gives 0 B. Until the scan has completed, a
  // waiting text stands there instead. In the last row 4 × 2^62 is 2^64, which does not fit 64
  // bits, so the product stops at 2^63 − 1, shown as 9.22 EB.
  const Case cases[] = {
      {2, false, 0, false, false, "/data/a", true, 0, "2 个目标", "等待数据源", "开始拷贝", "arrow.down.to.line", 0.4,
       true, "查看队列 (0)"},
      {0, true, 5'000'000, false, false, "/data/a", true, 3, "0 个目标", "0 B 待处理", "开始拷贝", "arrow.down.to.line",
       0.4, false, "查看队列 (3)"},
      {3, true, 10'000'000'000, true, false, "/data/a", true, 1, "3 个目标", "30 GB 待处理", "开始拷贝",
       "arrow.down.to.line", 1.0, true, "查看队列 (1)"},
      {2, true, 12'250'000'000, true, false, "/media/u/CARD", true, 0, "2 个目标", "24.5 GB 待处理", "重新拷贝",
       "arrow.down.to.line", 1.0, true, "查看队列 (0)"},
      {1, true, 1, false, true, "/media/u/CARD", true, 2, "1 个目标", "1 字节 待处理", "拷贝进行中",
       "arrow.triangle.2.circlepath", 0.4, true, "查看队列 (2)"},
      {1, true, 1, false, false, "", false, 0, "1 个目标", "1 字节 待处理", "开始拷贝", "arrow.down.to.line", 0.4,
       false, "查看队列 (0)"},
      // Far beyond any disk: held at the largest count instead of wrapping to a negative one.
      {4, true, std::int64_t{1} << 62, true, false, "/data/a", true, 0, "4 个目标", "9.22 EB 待处理", "开始拷贝",
       "arrow.down.to.line", 1.0, true, "查看队列 (0)"},
  };
  for (const auto& c : cases) {
    // The fields are filled by position, so the order here must follow the declaration of
    // StartBarInput. The matches go in as a pointer and must outlive the call.
    StartBarInput input{c.targets, c.completed, c.bytes, c.canStart, c.busy, QString::fromUtf8(c.selected),
                        &matches,  c.listed,    c.queue};
    auto view = startBar(input);
    EXPECT_EQ(view.targetsText, QString::fromUtf8(c.targetsText));
    EXPECT_EQ(view.pendingText, QString::fromUtf8(c.pending));
    // A running copy comes first: the busy row selects the matched card and still shows "拷贝进行中",
    // not "重新拷贝".
    EXPECT_EQ(view.startTitle, QString::fromUtf8(c.title));
    EXPECT_EQ(view.startSymbol, QString::fromUtf8(c.symbol));
    EXPECT_EQ(view.startEnabled, c.canStart);
    // The opacity follows canStart: 1.0 when the copy can start, 0.4 otherwise.
    EXPECT_DOUBLE_EQ(view.startOpacity, c.opacity);
    // Queueing needs at least one target and a source that is in the list. It needs neither a
    // completed scan (first row) nor an idle app (the busy row).
    EXPECT_EQ(view.addToQueueEnabled, c.addEnabled) << c.selected << c.targets;
    EXPECT_EQ(view.queueLinkText, QString::fromUtf8(c.link));
  }
}

TEST(FolderLayouts, LayoutTableAndLabels) {
  const auto& layouts = folderLayouts();
  struct Row {
    const char* item;
    const char* templ;
    bool dated;
    const char* label;
  };
  // The rows stand in menu order, because the loop below pairs them with folderLayouts by index
  // and other code picks a layout by that same index.
  const Row rows[] = {
      {"组合命名：日期＋项目＋设备概览＋机位＋卡号", "{date}{project}{device}机位{camera}卡号{card}", true,
       "日期＋项目＋设备概览＋机位卡号"},
      {"分层目录：日期 / 项目 / 机位 / 卡号", "{date}/{project}/机位{camera}/卡号{card}", true,
       "日期 / 项目 / 机位 / 卡号"},
      {"按日期与项目", "{date}/{project}", true, "日期 / 项目"},
      {"保留来源名称", "{date}/{project}/{camera}/{card}/{source}", false, "包含来源名称"},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(layouts[i].menuItem, QString::fromUtf8(rows[i].item));
    EXPECT_EQ(layouts[i].directoryTemplate, QString::fromUtf8(rows[i].templ));
    EXPECT_EQ(layouts[i].setsDated, rows[i].dated);
    // The label is found from the template text, not from the index, so a template stored in the
    // settings can be named without knowing which menu entry set it.
    EXPECT_EQ(folderLayoutLabel(rows[i].templ), QString::fromUtf8(rows[i].label));
  }
  // The default template of a fresh SavedSettings is the fourth layout, so the button names that
  // one before the user has chosen anything.
  EXPECT_EQ(folderLayoutButtonTitle(SavedSettings{}.directoryTemplate), QStringLiteral("目录格式：包含来源名称"));
  // Each near miss differs from a known template in one small way and must read as custom. The
  // exact template in the last row shows that the lookup still finds a real match.
  const std::pair<const char*, const char*> custom[] = {
      {"{date}/{project} ", "自定义"},  // a trailing space
      {" {date}/{project}", "自定义"},
      {"{DATE}/{project}", "自定义"},  // no case folding
      {"{date}/{project}/", "自定义"},
      {"{date}{project}机位{camera}卡号{card}", "自定义"},  // the old one-level template
      {"", "自定义"},
      {"\xff{date}", "自定义"},  // ill-formed bytes match nothing
      {"{date}/{project}", "日期 / 项目"},
  };
  for (const auto& [templ, label] : custom) EXPECT_EQ(folderLayoutLabel(templ), QString::fromUtf8(label)) << templ;
}

// The compared strings differ in their bytes, such as C3 A9 against 65 CC 81 for "é", so a plain
// byte comparison would call a known template custom just because it was typed or stored in the
// other form.
TEST(FolderLayouts, ComparisonIsCanonical) {
  // "é" precomposed and as "e" + combining acute are the same text canonically.
  EXPECT_TRUE(canonicallyEqual("{date}/caf\xC3\xA9", "{date}/cafe\xCC\x81"));
  // Hangul syllables and their jamo.
  EXPECT_TRUE(canonicallyEqual("\xEA\xB0\x80", "\xE1\x84\x80\xE1\x85\xA1"));
  // Compatibility forms are not canonical equivalents: full-width "：" is not ":".
  EXPECT_FALSE(canonicallyEqual("\xEF\xBC\x9A", ":"));
  // Normalising does not trim: a trailing space still makes a different template.
  EXPECT_FALSE(canonicallyEqual("{date}/{project}", "{date}/{project} "));
}

// The result holds two optional settings objects to be applied in order: the first changes only
// the template, the second also turns dated on.
TEST(FolderLayouts, ChoosingALayoutAssignsTemplateThenDated) {
  SavedSettings settings;
  // Starting from false makes visible which of the two steps sets the flag.
  settings.dated = false;
  settings.directoryTemplate = "{date}/{project}";
  // Choosing the current layout still gives both assignments.
  auto steps = folderLayoutAssignments(settings, 2);
  // Both entries are dereferenced below, so an empty one has to end the test here.
  ASSERT_TRUE(steps[0] && steps[1]);
  EXPECT_EQ(steps[0]->directoryTemplate, "{date}/{project}");
  EXPECT_FALSE(steps[0]->dated);
  EXPECT_TRUE(steps[1]->dated);
  EXPECT_EQ(steps[1]->directoryTemplate, "{date}/{project}");

  auto keep = folderLayoutAssignments(settings, 3);  // "保留来源名称" leaves dated as it is
  ASSERT_TRUE(keep[0]);
  // A layout that does not set the flag leaves the second step empty, so there is nothing more to
  // apply after the template.
  EXPECT_FALSE(keep[1]);
  EXPECT_EQ(keep[0]->directoryTemplate, kDefaultDirectoryTemplate);
  EXPECT_FALSE(keep[0]->dated);

  // Index 4 is one past the last layout. It yields two empty steps, so nothing is assigned.
  auto none = folderLayoutAssignments(settings, 4);
  EXPECT_FALSE(none[0] || none[1]);
}

}  // namespace
}  // namespace Quillmere
