// Every user-visible text of the window frame, the menus and the settings, help and version
// pages, byte for byte. Constants only.
#pragma once

#include "Views/KeyedTexts.h"

namespace Quillmere::ShellTexts {

// The heading keyed featuresHeading in windowTexts spells V1.0 in its own literal, so it does not
// follow a change made here.
inline constexpr const char* defaultVersion = "1.0";

// Where a text names the platform (the Mac, its Finder), it names this one: Linux and the
// file manager.

// Header.
inline constexpr const char* productChinese = "Fennoway";
inline constexpr const char* productCaption = "CAMERA MEDIA INGEST · LINUX";
inline constexpr const char* linkUpdates = "功能说明";
inline constexpr const char* linkHelp = "帮助与使用说明";
// Same wording as navSettings, but a constant of its own: renaming the page means editing the
// header link, the sidebar row and commandPreferences, which adds an ellipsis. The guide cards
// quote the name as well.
inline constexpr const char* linkSettings = "外观与偏好";

// Sidebar navigation.
inline constexpr const char* navIngest = "导入工作台";
inline constexpr const char* navQueue = "任务队列";
inline constexpr const char* navWorkflow = "工作流与预设";
inline constexpr const char* navHistory = "拷贝记录";
inline constexpr const char* navSettings = "外观与偏好";
inline constexpr const char* navHelp = "帮助与使用说明";

// Footer.
inline constexpr const char* versionLinkPrefix = "Linux V";
// Closes the text that versionLinkPrefix opens. The prefix ends in V without a space and this part
// starts with one, so version 1.0 between them reads "Linux V1.0 · 版本与更新说明".
inline constexpr const char* versionLinkSuffix = " · 版本与更新说明";
// Starts with a space, so a number goes directly in front of it: 3 gives "3 个数据源". The target
// suffix below is built the same way.
inline constexpr const char* sourceCountSuffix = " 个数据源";
inline constexpr const char* targetCountSuffix = " 个拷贝目标";

// Menus (the menu titles are this platform's own).
inline constexpr const char* menuFile = "文件";
inline constexpr const char* menuView = "显示";
// The three menu titles serve twice: shellMenus lists them, and each row of shellCommands names
// one of them as its menu. Both read these constants, so a new title needs an edit only here.
inline constexpr const char* menuHelp = "帮助";
inline constexpr const char* commandGuide = "Fennoway使用说明";
inline constexpr const char* commandFeatures = "软件功能与版本说明";
inline constexpr const char* commandAddSource = "添加数据源…";
inline constexpr const char* commandAddTarget = "添加拷贝目标…";
// This command and commandFeatures lead to the same page, WorkspacePage::Updates, from two
// different menus, so both wordings have to suit that page.
inline constexpr const char* commandReleaseNotes = "Linux 版版本与更新说明";
inline constexpr const char* commandPreferences = "外观与偏好…";
inline constexpr const char* commandRefresh = "刷新存储设备";
// This text and the three page commands after it match navHistory, navIngest, navQueue and
// navWorkflow word for word. They are separate constants, so a page renamed in the sidebar keeps
// its old name in the menu until the text here changes too.
inline constexpr const char* commandHistory = "拷贝记录";
inline constexpr const char* commandIngest = "导入工作台";
inline constexpr const char* commandQueue = "任务队列";
inline constexpr const char* commandWorkflow = "工作流与预设";
inline constexpr const char* commandQuit = "退出";

// Page headers.
inline constexpr const char* preferencesSubtitleSuffix = " · Linux 原生预览版";
inline constexpr const char* helpSubtitlePrefix = "Tarnwick Fennoway Linux V";
// Completes helpSubtitlePrefix after the version; like the footer's suffix it brings its own
// leading space, so the version is inserted bare, as 1.0 and not V1.0.
inline constexpr const char* helpSubtitleSuffix = " · Norvane 出品";
// The trailing space is part of the text and separates it from the version that follows, as in
// "当前版本 1.0".
inline constexpr const char* currentVersionPrefix = "当前版本 ";

// The guide's state-folder lines.
inline constexpr const char* stateFolderIntro = "设置与记录保存在：";
// Says "its Reports subfolder", so it makes sense only after stateFolderIntro and the folder's
// path have been shown. The folder name is written out here and does not follow a change of the
// real directory.
inline constexpr const char* reportsBelow = "报告位于其 Reports 子目录。";

// The texts QML reads by key (Shell.texts) as they are; the ones built with the version
// and the product name are above.
inline constexpr KeyedText windowTexts[] = {
    // The window.
    {"windowTitle", "Fennoway"},
    // Header.
    {"logoName", "Tarnwick Fennoway标志"},
    {"productLatin", "Tarnwick"},
    // Sidebar navigation.
    {"workspaceCaption", "工作空间"},
    {"sourcesCaption", "数据源"},
    // Footer.
    {"maker", "Norvane 出品"},
    {"versionLinkHelp", "查看 Linux 版版本与更新说明"},
    {"keepAwake", "防止自动休眠中"},
    // Page headers.
    {"preferencesCaption", "PREFERENCES / 外观与偏好"},
    {"preferencesTitle", "专注素材，安心归档。"},
    {"helpCaption", "HELP / 使用指南"},
    {"helpTitle", "从第一张卡开始。"},
    {"helpToUpdates", "功能说明"},
    {"helpToIngest", "返回工作台"},
    {"updatesTitle", "Tarnwick Fennoway"},
    {"updatesSubtitle", "从拍摄现场，到安全归档。让每一张卡，安心Wendhold。"},
    {"updatesToHelp", "使用说明"},
    {"featuresHeading", "V1.0 功能说明"},
    // Settings page.
    {"appearanceLabel", "外观"},
    {"appearancePicker", "界面外观"},
    {"appearanceNote",
     "深色采用标志的墨绿色背景。跟随系统会随桌面的浅色、深色外观自动切换；也可单独为Fennoway选择外观。设置立即生效，下"
     "次打开仍保留。"},
    {"soundLabel", "任务提示音"},
    {"completionToggle", "每项任务完成后播放提示音"},
    {"completionPicker", "完成音"},
    {"completionPreview", "试听完成音"},
    {"warningToggle", "失败、取消或有未备份项时播放警示音"},
    {"warningPicker", "警示音"},
    {"warningPreview", "试听警示音"},
    {"soundNote",
     "完成音与警示音使用不同音色；每项任务结束时提示一次。仅等待设备重连时不播放结束提示。声音受系统的音量、静音和音频"
     "输出设备设置影响。"},
    {"cardLabel", "存储卡"},
    {"cardLaunchToggle", "插卡时打开Fennoway"},
    {"cardLaunchNote", "登录后在后台等待读卡。USB 读卡器通过 DCIM 等相机目录识别；打开后由你确认是否拷贝。"},
    {"openFullHelp", "打开完整帮助与使用说明"},
    {"stateFolderTitle", "设置、历史与校验报告"},
    {"revealStateFolder", "在文件管理器中打开"},
    {"preferencesFootnote",
     "当前为本机可运行的预览版，尚未完成所有相机、NAS 协议和断电场景的实机验收，也未进行软件包签名。"},
    // The guide's state-folder lines.
    {"revealRecords", "在文件管理器中打开记录目录"},
};

// One card or help block of a static page: title, symbol, paragraphs.
struct GuideText {
  const char* title;
  // A key of the table in SymbolTable.cpp, not a glyph. A name the table lacks still compiles; it
  // shows up only at run time, when Symbols::glyph warns and returns an empty text. The same
  // symbol may stand on several cards, so it cannot identify one.
  const char* symbol;
  // Holds at most five paragraphs; a sixth does not compile. Slots without a text are null, so a
  // reader stops at the first null or after five, whichever comes first: a card with two
  // paragraphs has null in slots 2 to 4, while a full card has no null at all.
  const char* paragraphs[5];
};

// Adjacent literals join into one paragraph and only a comma starts the next, so a dropped comma
// merges two paragraphs without an error and an extra one splits a sentence. Literals also break
// in the middle of words: in the fourth block the product name is cut in two, and a text search
// for it misses that place. The texts describe how copying, checking and resuming behave, so a
// change in that behaviour has to be carried into them.
inline constexpr GuideText preferencesBlocks[] = {
    {"多卡队列与工作流",
     "list.bullet.rectangle",
     {"支持批量添加文件或文件夹，也可勾选左侧多个来源后批量排队。每个任务保存加入时的项目、机位、卡号、目标、筛选与模板"
      "快照，之后修改设置只影响新加入的任务；工作流预设可以保存并重复使用。",
      "设备断开时，任务会等待同一存储卷重新连接；恢复时按完整文件重新校验，未完成的文件从头拷贝。重新启动后，被中断的任"
      "务可以在任务队列中继续。"}},
    {"开始一次拷贝",
     "arrow.down.to.line",
     {"1. 在左侧选择存储卡，或添加素材文件夹。", "2. 查看文件数量与体积，添加一个或多个拷贝目标。",
      "3. 确认归档规则与路径，点击“开始拷贝”。", "4. 全部目标校验完成后，在文件管理器中安全推出存储卡。"}},
    {"NAS 作为目标",
     "network",
     {"在文件管理器中使用“连接到服务器”（例如 smb://nas/共享）挂载 SMB "
      "共享目录，再把该目录添加为拷贝目标。登录与密码由系统处理，Fennoway不保存任何 NAS 密码。",
      "Fennoway直接写入已挂载的目录，不依赖 NAS 上的任何服务，也不控制 NAS 任务。优先使用原子的不覆盖保存；ExFAT "
      "或部分 NAS 不支持时，改用独占创建并重新核对 "
      "SHA256。兼容写入期间目标文件可能已经可见，全部校验完成之前请勿使用。"}},
    {"校验与恢复",
     "checkmark.seal",
     {"安全模式可选择 SHA-256、MD5、XXHash64 或 "
      "BLAKE3，对源和每份目标进行内容校验；双备份模式先校验主盘副本，再由主盘生成并校验备份。快速拷贝只比较大小。同一路"
      "径已有的文件会再次核对，内容不同的同名文件另存为副本。任务可以暂停、继续或停止，已完成的文件会保留。",
      "再次向同一目标目录运行任务时按完整文件续传，未完成的文件从头拷贝。在每个目标都校验完成之前，不会报告整体成功；Fe"
      "nnoway从不自动清空或格式化存储卡。"}},
    {"素材范围与归档",
     "folder.badge.gearshape",
     {"大疆 LRF/LRV、Proxy/SUB "
      "等目录或明确代理命名的视频单独归入“视频代理”，整目录模式下也是如此，并可用规则排除。全景组整体归入“全景序列”，保"
      "留组、内部目录、原文件名与伴随文件，不拆分为 RAW/JPG。普通 RAW 与 JPG 分开存放，匹配的 XMP 等伴随文件跟随 "
      "RAW。延时序列整理为“延时摄影图片序列 / 001_0003 / RAW 或 JPG / 文件”，不保留 DCIM / HYPERLAPSE "
      "层级。分类包括延时摄影图片序列、RAW、JPG、其他图片、视频、声音与视频代理；只有专用延时目录或明确的编号前缀才判定"
      "为序列，普通连续编号不会。整目录模式保留工程与 XML "
      "等伴随文件，“仅拷贝媒体”会排除它们，因此不能据此清空存储卡。隐藏文件、符号链接和系统回收站始终跳过。",
      "同一磁盘上的不同文件夹并不是独立备份，请使用不同的磁盘或 "
      "NAS。兼容写入期间强制退出或断电可能留下未完成文件，再次导入时会核对，绝不计为成功。Fennoway不转码、不修复时间码"
      "、不改动媒体内容，也不拷贝 ACL 或扩展属性。"}},
    {"日志、校验清单与 MHL",
     "doc.text",
     {"任务自动生成 JSON、TXT、PDF、校验清单与传输日志，失败和取消的任务也保留已完成的条目。使用 MD5 或 XXHash64 "
      "时可生成基础的 MHL 1.1 清单，SHA-256 / BLAKE3 任务则生成原生校验清单；MHL 1.1 不是 ASC MHL v2。",
      "日期筛选依据文件的修改时间。相机文件按字节拷贝，不保证能解码所有 RAW "
      "视频。安全推出前会先检查该存储卷是否参与任务，拷贝期间无法推出。"}},
};

// Step numbers are typed into the texts, so adding or removing a step means renumbering the later
// ones. The first card's title promises five steps and fills all five slots, which leaves no room
// for another; the card on choosing a checksum is full too. Names in braces such as {date} or
// {sequence} are shown to the user as they stand and must survive any formatting applied to the
// text. Cards also quote buttons, pages and switches by their labels, so a renamed label has to be
// changed here as well.
inline constexpr GuideText helpCards[] = {
    {"快速开始 · 五步Wendhold",
     "play.circle",
     {"1. 插入存储卡，在左侧选择来源；也可以点击＋选择多个文件或文件夹，或直接拖到窗口上。等待扫描与设备识别完成。",
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): step 2 is one text in two literals.
      "2. 右侧添加目标目录。建议使用两块不同的磁盘，或一块磁盘加一个 NAS；双备份模式至少需要两个目标，顺序为存储卡 → "
      "主盘副本 → 备份盘。",
      "3. 填写项目、机位、卡号，选择目录格式，核对归档路径预览。安全模式默认 SHA-256。",
      "4. 点击“开始拷贝”，或“加入队列”后到任务队列点击“运行队列”。拷贝期间保持源和目标连接。",
      "5. 查看任务结果和拷贝报告。全部副本完成后，可在来源的右键菜单或目标的推出按钮中推出存储卷。"}},
    {"设置插卡后自动打开",
     "sdcard",
     {"1. "
      "打开「外观与偏好」，开启「插卡时打开Fennoway」。这会在你的自动启动目录中加入一个登录项，下次登录桌面时开始在后台"
      "等待读卡。",
      "2. 插入 SD 卡，或接入带卡的读卡器。卡挂载后，Fennoway会自动打开。选中来源，核对目标，再点击「开始拷贝」。",
      "如果没有自动打开：先确认文件管理器中能看到这张卡，再检查开关是否开启、桌面会话是否已重新登录。通用 USB "
      "读卡器通过 DCIM 等相机目录识别；空白卡可以在工作台上手动添加。"}},
    {"选择正确的拷贝范围",
     "line.3.horizontal.decrease.circle",
     {"整目录模式会拷贝媒体以及 XMP / XML 等伴随文件，但始终排除隐藏文件、符号链接、系统目录，以及索尼 "
      "PRIVATE/M4ROOT/THMBNL 下的 JPG/JPEG 视频缩略图；“仅拷贝媒体”不会保留全部伴随文件。",
      "工作台上的搜索和分类按钮只改变预览。要限定拷贝范围，请在“工作流与预设 → "
      "素材筛选”中设置分类、扩展名和修改日期，然后应用。修改日期不是相机的 EXIF 拍摄日期。"}},
    {"设置归档文件夹",
     "folder.badge.gearshape",
     {"右侧的“目录格式”菜单提供组合命名、分层文件夹、日期加项目或自定义模板，例如“2026.10."
      "22晨曦大疆航拍相机机位1卡号01”（机位只填“1 / A”，卡号只填“01”）。",
      "模板可以使用 {date}、{project}、{device}、{camera}、{card}、{source} "
      "占位符，用“/”分隔层级；留空的标签会被省略，不允许“..”或绝对路径。",
      "{device} 是不含型号代码的设备概览，未识别时省略，混合设备用“+”连接。文件名可以使用 "
      "{original}、{sequence}、{ext}；延时序列、代理文件和 RED RDC "
      "容器保留原名与结构。新设置只影响新任务，不会移动之前的副本。"}},
    {"全景、延时序列、代理和 RAW / JPG",
     "timelapse",
     {"全景组整体归入“全景序列”（直接选择某一组时也是如此）；普通 RAW 与 JPG 分开存放。索尼 PRIVATE/M4ROOT/THMBNL "
      "下的缩略图会被忽略，普通照片从不按大小排除。明确的 HYPERLAPSE / TIMELAPSE "
      "目录或命名归入“延时摄影图片序列”，保留组（如 001_0003）并在其中区分 RAW / JPG，不保留 DCIM / HYPERLAPSE "
      "层级，帧编号保持不变；普通 IMG / DSC 连续编号不会被当作延时序列。",
      "LRF / LRV "
      "以及明确的代理目录或命名平铺归入“视频代理”；规则“不拷贝视频代理文件”会排除它们及其伴随文件，并保存在预设和任务快"
      "照中。来自不同源目录的同名代理会停止任务（不覆盖也不改名）；代理从不按大小猜测，也不会生成。内容不同的同名延时或"
      "代理文件默认停止任务，重试时可以选择新的目标目录。"}},
    {"选择模式、校验与同名策略",
     "checkmark.shield",
     {"三种模式：安全校验可选 SHA-256、MD5、XXHash64 或 "
      "BLAKE3；快速拷贝只比较大小，不能证明内容一致；双备份需要两个目标，先把存储卡拷到主盘并校验，再由主盘生成每份备份"
      "，并与主盘已确认的哈希比较，只备份本次任务的文件，报告记录实际读取的来源。",
      "同名策略：默认保留两者，普通文件加上副本后缀；跳过内容不同的文件会留下未保存项并给出警告；覆盖会替换指定的副本；"
      "内容相同的文件重新核对后跳过。多个文件夹即使位于不同存储卷，也不一定在不同的物理磁盘上。"}},
    {"校验算法怎么选",
     "checkmark.seal",
     {"SHA-256（默认推荐）：通用的密码学哈希，适合日常归档与长期保存。",
      "XXHash64：快速的非密码学校验，防止意外损坏，支持导出 MHL 1.1，不能防篡改。",
      "MD5：用于已有工作流和 MHL 1.1 清单，存在已知的碰撞弱点，长期保存请优先选择 SHA-256。",
      "BLAKE3：现代密码学哈希，采用流式实现；速度取决于磁盘和实现，不保证更快，外部工具需要支持它。",
      "快速拷贝：只比较大小，大小相同不代表内容相同。"}},
    {"多卡队列、预设与中断恢复",
     "list.bullet.rectangle",
     {"勾选多个来源后点击“批量排队”，或逐张卡加入队列并分别填写机位与卡号。每个任务保存加入时的来源、目标与规则；预设可"
      "以在工作流页面保存、载入和删除。",
      "未完成的任务可以在工作台上点击“重试 / "
      "继续”，沿用任务自己的路径和规则，并重新核对已完成的文件。队列按顺序运行，可以暂停、继续、取消或停止；断开的设备"
      "会被等待，身份不同的存储卷会被拒绝。重新启动后，被中断的任务可以从队列继续；续传以完整文件为单位，不在文件内部按"
      "字节续传。"}},
    {"查看和导出报告",
     "doc.text",
     {"在“拷贝记录”中，每个任务的导出菜单提供 "
      "JSON、TXT、PDF、校验清单或传输日志，也可以打开报告目录。报告写明任务状态、来源与目标、校验方式、逐个文件的结果以"
      "及未完成的内容。",
      "MHL 1.1 只包含已完成任务中兼容、非空且已校验的 MD5 / XXH64 记录，SHA-256 / BLAKE3 "
      "使用普通校验清单。失败、取消和因冲突跳过的项目绝不算最终校验通过的备份；成功的仅媒体或带筛选的任务也不是存储卡的"
      "完整备份。"}},
    {"NAS、ExFAT 与安全推出",
     "externaldrive",
     {"在文件管理器中使用“连接到服务器”（例如 smb://nas/共享）挂载 SMB "
      "共享，再把挂载的目录添加为目标，登录由系统处理。在不支持独占重命名的 ExFAT "
      "上，Fennoway独占创建文件并在最后校验，每个文件可能需要更多时间和空间。",
      "正在参与任务的存储卷无法推出。正常取消会删除本任务未完成的临时文件；断电或强制退出可能留下未完成的项目，重试时会"
      "重新核对。取消会等待阻塞的网络或系统读写返回。清空存储卡之前请先阅读报告；Fennoway从不清空或格式化来源。"}},
    {"速度、进度与声音提醒",
     "speaker.wave.2",
     {"工作台和任务队列显示拷贝与校验两个阶段的百分比和进度条，拷贝时显示实时写入速度，校验时显示“校验中”。新文件先全部"
      "写入，再与源和每个目标逐一校验；已有文件在跳过之前会重新核对。请在两个阶段都结束之前保持源和目标连接。",
      "在“外观与偏好 → "
      "任务提示音”中可以分别开关、选择和试听完成音与警示音。正常结束播放完成音，失败、取消或因冲突跳过播放警示音，等待"
      "重新连接时不播放。请确认系统没有静音。"}},
    {"常见问题",
     "questionmark.circle",
     {"没有素材：来源是否仍已挂载？筛选是否过严？是否开启了“仅拷贝媒体”？设备未识别：文件改名或缺少元数据不影响按字节拷"
      "贝。",
      "任务失败：阅读错误信息与日志，检查空间、权限和连接后重试同一任务。路径冲突：选择不与来源或其他目标重叠的目录。序"
      "列 / 代理冲突：优先选择新的目标目录，而不是给帧改名。",
      "切换外观：在“外观与偏好”（Ctrl+,"
      "）中选择跟随系统、浅色或深色。Fennoway不转码、不合成延时视频、不生成代理，也不拷贝 ACL、扩展属性或所有者。"}},
};

// The shortcut lines of the guide's last card (Ctrl in place of the Mac's command key).
inline constexpr const char* shortcutLines[] = {
    "Ctrl+O 添加来源 · Ctrl+Shift+O 添加目标 · Ctrl+R 刷新设备",
    "Ctrl+1 工作台 · Ctrl+2 拷贝记录 · Ctrl+3 任务队列 · Ctrl+4 工作流",
    "Ctrl+, 外观与偏好 · Ctrl+Shift+/ 使用说明",
};
// The shortcut card is kept as loose constants, not as a row of helpCards, so a loop over
// helpCards does not reach it and its title, symbol and lines have to be added separately. The
// shortcutLines above repeat key sequences from shellCommands as plain text; a changed shortcut
// must be edited there too.
inline constexpr const char* shortcutCardTitle = "快捷键与本地记录";
inline constexpr const char* shortcutCardSymbol = "keyboard";

inline constexpr const char* currentVersionSymbol = "app.badge";
// Two paragraphs from three literals, as the last two join. Unlike GuideText::paragraphs this
// array has no spare null slots: its length comes from the initializer, so readers must go by its
// size and not look for a null.
inline constexpr const char* currentVersionParagraphs[] = {
    "Norvane 出品 · Linux · Debian 12 或以上",
    "为摄影、航拍与视频拍摄准备的本地素材拷贝和归档工具。将存储卡、文件或文件夹拷贝到硬盘及已挂载的 NAS "
    "目录，按项目整理，并保留可追溯的任务与校验记录。",
};

// The second card has two paragraphs and the other eight have one each, leaving four null slots.
// Several statements also appear in helpCards and preferencesBlocks, such as SHA-256 being the
// recommended default, the agreement needed before a copy starts, and the handling of files with
// equal names; keep the three sets in step when one of them changes.
inline constexpr GuideText featureCards[] = {
    {"素材导入与设备识别",
     "sdcard",
     {"可以多选或拖入文件与文件夹，显示真实的文件数量、体积以及系统支持读取的媒体信息。根据目录、文件格式和抽样元数据识"
      "别佳能、索尼、大疆航拍 / Pocket / Action、GoPro、Insta360 等相机与无人机；证据不足时标记为推测或待确认。"}},
    {"插卡时自动打开",
     "sdcard",
     {"在「外观与偏好」开启「插卡时打开Fennoway」（默认关闭）。插入 SD "
      "卡或接入带卡的读卡器，待系统挂载并识别后，Fennoway自动打开。",
      "主程序退出后，登录项仍可在后台等待读卡。通用 USB 读卡器通过 DCIM 等相机目录识别；由你确认后开始拷贝。"}},
    {"专业素材分类",
     "square.stack.3d.up",
     {"RAW 与 JPG 分开存放；LRF / LRV "
      "代理平铺归入“视频代理”，也可以选择不拷贝；识别出的延时序列保留组、文件名与编号，整理为“001_0003 / RAW 或 JPG / "
      "文件”，不保留 DCIM / HYPERLAPSE 层级；整目录模式包含 XMP、XML 等伴随文件。"}},
    {"目录命名与工作流预设",
     "folder.badge.gearshape",
     {"可用日期、项目、设备概览、机位和卡号组合命名，也可以使用分层文件夹或自定义模板；设备概览排在机位之前，路径预览随"
      "设置更新。普通文件、RAW / JPG 与匹配的伴随文件自定义命名时共用同一序号；设置可以保存为预设。"}},
    {"多卡队列与多目标备份",
     "list.bullet.rectangle",
     {"多个来源可一次加入队列并依次运行，每张卡保存自己的规则与目标快照。支持一个或多个目标，每份副本都独立从来源拷贝；"
      "提供快速、安全与双备份三种模式。"}},
    {"内容校验与冲突处理",
     "checkmark.shield",
     {"默认推荐 SHA-256，XXHash64 用于快速检查损坏，MD5 用于旧有工作流，BLAKE3 "
      "为现代哈希，详见“帮助与使用说明”。快速模式只检查大小。内容相同的已有文件重新核对后跳过；内容不同的普通同名文件可"
      "以明确选择保留两者、跳过或覆盖；延时与代理文件名默认受保护；跳过的冲突会显示警告。"}},
    {"暂停、恢复与运行状态",
     "pause.circle",
     {"支持暂停、继续、取消与重试；缺失的设备会被等待并核对存储卷身份；重新启动后可以按完整文件继续被中断的任务。显示实"
      "时写入速度、百分比、进度条与剩余时间；完成音与警示音分开设置并可试听；空闲的存储卷可以安全推出。"}},
    {"报告、清单与日志",
     "doc.text",
     {"自动保存 JSON、TXT、PDF、传输日志和校验清单；已完成任务中兼容的 MD5 / XXH64 记录可生成 MHL "
      "1.1。失败或取消的任务保留在记录中，但绝不算作最终校验通过的副本。"}},
    {"Linux 外观与本地使用",
     "circle.lefthalf.filled",
     {"提供跟随系统、浅色、深色三种外观，切换立即生效并会被记住。素材只在这台电脑与你选择的目标之间处理，NAS "
      "共享需要先在文件管理器中挂载；功能说明与使用指南可离线查看。"}},
};

}  // namespace Quillmere::ShellTexts
