<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BdfExport</name>
    <message>
        <source>1 glyph</source>
        <translation>1 个字形</translation>
    </message>
    <message>
        <source>%1 glyphs</source>
        <translation>%1 个字形</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>cannot write %1: the glyphs come from it</source>
        <translation>无法写入 %1：字形正是从它读取的</translation>
    </message>
    <message>
        <source>cannot write %1: it is %2, which the glyphs come from</source>
        <translation>无法写入 %1：它就是字形所来自的 %2</translation>
    </message>
    <message>
        <source>cannot write the BDF font: </source>
        <translation>无法写入 BDF 字体：</translation>
    </message>
    <message>
        <source>%1: %2 from %3</source>
        <translation>%1：%2，取自 %3</translation>
    </message>
    <message>
        <source>, %1 empty left out</source>
        <translation>，略去 %1 个空字形</translation>
    </message>
    <message>
        <source>%1: %2 with ink left out, as no character stands for %3: %4</source>
        <translation>%1：略去 %2（有墨点），因为没有字符对应%3：%4</translation>
    </message>
    <message>
        <source>it</source>
        <translation>它</translation>
    </message>
    <message>
        <source>them</source>
        <translation>它们</translation>
    </message>
    <message>
        <source> …</source>
        <translation> …</translation>
    </message>
    <message>
        <source>%1 stands for %2, as %3 does</source>
        <translation>%1 对应 %2，与 %3 相同</translation>
    </message>
    <message>
        <source> (%1 codes repeat another&apos;s character)</source>
        <translation>（共有 %1 个编码与其他编码的字符重复）</translation>
    </message>
    <message>
        <source>; a BDF font holds one glyph per character</source>
        <translation>；BDF 字体中每个字符只能有一个字形</translation>
    </message>
</context>
<context>
    <name>FontDocument</name>
    <message>
        <source>%1 has been changed on disk since it was opened or last saved here</source>
        <translation>%1 在打开或上次在此保存之后已在磁盘上被改动</translation>
    </message>
    <message>
        <source>%1 have been changed on disk since they were opened or last saved here</source>
        <translation>%1 在打开或上次在此保存之后已在磁盘上被改动</translation>
    </message>
    <message>
        <source>it is not a regular file now</source>
        <translation>它现在不是普通文件</translation>
    </message>
    <message>
        <source>%1 is no longer the file that was opened: %2. Nothing was written.</source>
        <translation>%1 已不是打开时的那个文件：%2。没有写入任何内容。</translation>
    </message>
    <message>
        <source>%1 is a folder of font files: each is saved where it is, with Save</source>
        <translation>%1 是存放字体文件的文件夹：请用“保存”将每个文件保存在原处</translation>
    </message>
    <message>
        <source>%1 is the file open: save it with Save</source>
        <translation>%1 就是当前打开的文件：请用“保存”保存它</translation>
    </message>
    <message>
        <source>: nothing was written to %1</source>
        <translation>：没有写入 %1</translation>
    </message>
    <message>
        <source>%1 was saved, but reading it back failed: %2</source>
        <translation>%1 已保存，但读回时失败：%2</translation>
    </message>
    <message>
        <source>reading %1 failed: %2</source>
        <translation>读取 %1 失败：%2</translation>
    </message>
    <message>
        <source>%1 is shorter now (%2 bytes) than when it was read: a glyph changed here, at 0x%3, lies past its end. Nothing was written to it.</source>
        <translation>%1 现在（%2 字节）比读取时短：在此修改的、位于 0x%3 的字形超出了它的末尾。没有向它写入任何内容。</translation>
    </message>
</context>
<context>
    <name>GlyphComparison</name>
    <message>
        <source>%1 is not a regular file (it is a folder, pipe, device or socket), so there is no image in %2 to compare with: choose a folder that holds %3 as a file, or the image itself with File → Compare with….</source>
        <translation>%1 不是普通文件（而是文件夹、管道、设备或套接字），因此 %2 中没有可对比的映像：请选择一个以普通文件形式包含 %3 的文件夹，或通过“文件 → 对比…”直接选择映像本身。</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>No glyph differs from %1</source>
        <translation>与 %1 没有不同的字形</translation>
    </message>
    <message>
        <source>1 glyph differs from %1</source>
        <translation>有 1 个字形与 %1 不同</translation>
    </message>
    <message>
        <source>%1 glyphs differ from %2</source>
        <translation>有 %1 个字形与 %2 不同</translation>
    </message>
</context>
<context>
    <name>GlyphDiff</name>
    <message>
        <source>%1 and %2 have nothing in common: no slot of one is in the other</source>
        <translation>%1 与 %2 没有共同之处：一方的字库槽都不在另一方中</translation>
    </message>
</context>
<context>
    <name>GlyphEditor</name>
    <message>
        <source>Double-click a glyph, or press Enter on it, to edit it here.</source>
        <translation>双击字形，或在字形上按回车，即可在此编辑。</translation>
    </message>
    <message>
        <source>  (past the end of the file: cannot be edited)</source>
        <translation>  （超出文件末尾：无法编辑）</translation>
    </message>
    <message>
        <source>Move the glyph</source>
        <translation>移动字形</translation>
    </message>
    <message>
        <source>%1: ink moved past the cell&apos;s edge is gone (Ctrl+Z brings it back)</source>
        <translation>%1：移出字格边缘的笔画已丢失（Ctrl+Z 可恢复）</translation>
    </message>
    <message>
        <source>Top: this file. Bottom: the file compared with.</source>
        <translation>上：本文件。下：对比的文件。</translation>
    </message>
    <message>
        <source>Left: this file. Right: the file compared with.</source>
        <translation>左：本文件。右：对比的文件。</translation>
    </message>
    <message>
        <source>ink in both</source>
        <translation>两边都有墨点</translation>
    </message>
    <message>
        <source>ink only in this file</source>
        <translation>仅本文件有墨点</translation>
    </message>
    <message>
        <source>ink only in the file compared with</source>
        <translation>仅对比的文件有墨点</translation>
    </message>
    <message>
        <source>Clear Glyph</source>
        <translation>清空字形</translation>
    </message>
</context>
<context>
    <name>GlyphFinder</name>
    <message>
        <source>no glyph of %1 is at offset 0x%2</source>
        <translation>%1 中没有位于偏移 0x%2 的字形</translation>
    </message>
    <message>
        <source>nothing is open</source>
        <translation>没有打开任何内容</translation>
    </message>
    <message>
        <source>%1 holds GB2312 characters, not codes: type B0A1 or 啊</source>
        <translation>%1 存放的是 GB2312 字符而不是编码：请键入 B0A1 或 啊</translation>
    </message>
    <message>
        <source>%1 has no glyph for code 0x%2</source>
        <translation>%1 中没有编码 0x%2 的字形</translation>
    </message>
    <message>
        <source>%1 has no GB2312 position %2</source>
        <translation>%1 中没有 GB2312 位置 %2</translation>
    </message>
    <message>
        <source>find one character (啊), a GB2312 code (B0A1), a code (0x41) or an offset (0xb040)</source>
        <translation>请查找一个字符（啊）、一个 GB2312 编码（B0A1）、一个编码（0x41）或一个偏移（0xb040）</translation>
    </message>
    <message>
        <source>%1 has no glyph for %2</source>
        <translation>%1 中没有 %2 的字形</translation>
    </message>
</context>
<context>
    <name>GlyphModel</name>
    <message>
        <source>%1
glyph %2, offset 0x%3 in %4</source>
        <translation>%1
第 %2 个字形，位于 %4 的偏移 0x%3</translation>
    </message>
    <message>
        <source>
missing: the file ends at 0x%1</source>
        <translation>
缺失：文件在 0x%1 处结束</translation>
    </message>
</context>
<context>
    <name>GlyphToolTable</name>
    <message>
        <source>&amp;Pencil</source>
        <translation>铅笔(&amp;P)</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>绘制</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>擦除</translation>
    </message>
    <message>
        <source>&amp;Eraser</source>
        <translation>橡皮擦(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Line</source>
        <translation>直线(&amp;L)</translation>
    </message>
    <message>
        <source>Draw a line</source>
        <translation>画直线</translation>
    </message>
    <message>
        <source>Erase a line</source>
        <translation>擦除直线</translation>
    </message>
    <message>
        <source>&amp;Rectangle</source>
        <translation>矩形(&amp;R)</translation>
    </message>
    <message>
        <source>Draw a rectangle</source>
        <translation>画矩形</translation>
    </message>
    <message>
        <source>Erase a rectangle</source>
        <translation>擦除矩形</translation>
    </message>
    <message>
        <source>F&amp;illed Rectangle</source>
        <translation>实心矩形(&amp;I)</translation>
    </message>
    <message>
        <source>Draw a filled rectangle</source>
        <translation>画实心矩形</translation>
    </message>
    <message>
        <source>Erase a filled rectangle</source>
        <translation>擦除实心矩形</translation>
    </message>
    <message>
        <source>&amp;Flood Fill</source>
        <translation>填充(&amp;F)</translation>
    </message>
    <message>
        <source>Fill with ink</source>
        <translation>用笔画填充</translation>
    </message>
    <message>
        <source>Fill with paper</source>
        <translation>用空白填充</translation>
    </message>
    <message>
        <source>In&amp;vert</source>
        <translation>反色(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Mirror Left and Right</source>
        <translation>左右镜像(&amp;M)</translation>
    </message>
    <message>
        <source>Flip &amp;Top and Bottom</source>
        <translation>上下翻转(&amp;T)</translation>
    </message>
</context>
<context>
    <name>HeldFolder</name>
    <message>
        <source>waiting for another Typeloom program to finish writing into %1 …</source>
        <translation>正在等待另一个 Typeloom 程序完成向 %1 的写入 …</translation>
    </message>
</context>
<context>
    <name>PathSlots</name>
    <message>
        <source>the folder %1 cannot be searched: %2</source>
        <translation>无法查看文件夹 %1 的内容：%2</translation>
    </message>
    <message>
        <source>%1 holds none of the font files</source>
        <translation>%1 中没有任何字体文件</translation>
    </message>
    <message>
        <source>%1 is empty (0 bytes)</source>
        <translation>%1 是空文件（0 字节）</translation>
    </message>
    <message>
        <source>%1: no such file or folder</source>
        <translation>%1：没有这个文件或文件夹</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a regular file or a folder</source>
        <translation>%1 既不是普通文件也不是文件夹</translation>
    </message>
    <message>
        <source>%1 is not named ziku.bin or ziku48.bin: say which group it is</source>
        <translation>%1 的名称不是 ziku.bin 或 ziku48.bin：请指明它属于哪一组</translation>
    </message>
    <message>
        <source>%1 is %2&apos;s font file by its name, not %3&apos;s: read it as %2, or name it %4 if it holds %3&apos;s glyphs</source>
        <translation>按名称，%1 是 %2 的字体文件，而不是 %3 的：请按 %2 读取；如果其中是 %3 的字形，请将它改名为 %4</translation>
    </message>
    <message>
        <source>%1 is neither an image (ziku.bin, ziku48.bin) nor a font file (c16.DZK ...): say which group or slot it is</source>
        <translation>%1 既不是字库映像（ziku.bin、ziku48.bin），也不是字体文件（c16.DZK 等）：请指明它属于哪一组或哪个字库槽</translation>
    </message>
</context>
<context>
    <name>RecipeSession</name>
    <message>
        <source>%1 is made by %2: a fix saved here is undone by the next make. Open the recipe instead?</source>
        <translation>%1 由 %2 生成：在此保存的修改会被下一次 make 撤销。改为打开配方吗？</translation>
    </message>
    <message>
        <source>%1 made no %2.</source>
        <translation>%1 没有生成 %2。</translation>
    </message>
    <message>
        <source>Its images were already what it makes.</source>
        <translation>其字库映像已与配方生成的一致。</translation>
    </message>
    <message>
        <source>Made again: %1.</source>
        <translation>已重新生成：%1。</translation>
    </message>
    <message>
        <source>Opened %1: %2. %3</source>
        <translation>已打开 %1：%2。%3</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since the recipe was opened or last saved here.</source>
        <translation>%1 在打开配方或上次在此保存之后已在磁盘上被改动。</translation>
    </message>
    <message>
        <source>%1 have been changed on disk since the recipe was opened or last saved here.</source>
        <translation>%1 在打开配方或上次在此保存之后已在磁盘上被改动。</translation>
    </message>
    <message>
        <source>1 glyph kept as drawn in %1</source>
        <translation>1 个字形按所画保存在 %1</translation>
    </message>
    <message>
        <source>%1 glyphs kept as drawn in %2</source>
        <translation>%1 个字形按所画保存在 %2</translation>
    </message>
    <message>
        <source>1 rule in %1</source>
        <translation>1 条规则保存在 %1</translation>
    </message>
    <message>
        <source>%1 rules in %2</source>
        <translation>%1 条规则保存在 %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Nothing to keep</source>
        <translation>没有要保存的字形</translation>
    </message>
    <message>
        <source>%1; but the images were not made again:
%2</source>
        <translation>%1；但字库映像未能重新生成：
%2</translation>
    </message>
    <message>
        <source>%1; images made again</source>
        <translation>%1；字库映像已重新生成</translation>
    </message>
    <message>
        <source>%1: not written: %2</source>
        <translation>%1：未写入：%2</translation>
    </message>
    <message>
        <source>%1: not built: %2</source>
        <translation>%1：未生成：%2</translation>
    </message>
    <message>
        <source>%1: not built, kept as it was: %2</source>
        <translation>%1：未生成，保持原样：%2</translation>
    </message>
</context>
<context>
    <name>ReplacingFile</name>
    <message>
        <source>the file was not checked for writing</source>
        <translation>该文件未经写入前的检查</translation>
    </message>
    <message>
        <source>not open</source>
        <translation>未打开</translation>
    </message>
    <message>
        <source>it changed while it was written (%1); it was not replaced</source>
        <translation>写入期间它被改动了（%1）；没有替换它</translation>
    </message>
    <message>
        <source>it is now %1, which this run reads; it was not replaced</source>
        <translation>它现在是本次运行读取的 %1；没有替换它</translation>
    </message>
    <message>
        <source>%1 was replaced, but its folder %2 could not be synced: %3</source>
        <translation>%1 已替换，但无法同步它所在的文件夹 %2：%3</translation>
    </message>
</context>
<context>
    <name>SampleTextPane</name>
    <message>
        <source>字库 Typeloom 0123</source>
        <translation>字库 Typeloom 0123</translation>
    </message>
    <message>
        <source>Sample text</source>
        <translation>示例文字</translation>
    </message>
    <message>
        <source>Sample text without: %1</source>
        <translation>示例文字缺少：%1</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
</context>
<context>
    <name>SlotSummary</name>
    <message>
        <source>file ends at 0x%1, before slot %2 (%3): %4 glyph missing</source>
        <translation>文件在 0x%1 处结束，早于字库槽 %2（%3）：缺少 %4 个字形</translation>
    </message>
    <message>
        <source>file ends at 0x%1, before slot %2 (%3): %4 glyphs missing</source>
        <translation>文件在 0x%1 处结束，早于字库槽 %2（%3）：缺少 %4 个字形</translation>
    </message>
    <message>
        <source>file ends at 0x%1, inside slot %2 (%3): %4 glyph missing</source>
        <translation>文件在字库槽 %2（%3）内的 0x%1 处结束：缺少 %4 个字形</translation>
    </message>
    <message>
        <source>file ends at 0x%1, inside slot %2 (%3): %4 glyphs missing</source>
        <translation>文件在字库槽 %2（%3）内的 0x%1 处结束：缺少 %4 个字形</translation>
    </message>
    <message>
        <source>slot %1 (%2), %3x%4, %5 glyphs, %6 empty</source>
        <translation>字库槽 %1（%2），%3×%4，%5 个字形，%6 个空白</translation>
    </message>
    <message>
        <source>, %1 missing</source>
        <translation>，缺少 %1 个</translation>
    </message>
    <message>
        <source>; no ink</source>
        <translation>；没有墨点</translation>
    </message>
    <message>
        <source>; ink x %1-%2, y %3-%4; margins left %5, right %6, top %7, bottom %8</source>
        <translation>；墨点范围 x %1-%2，y %3-%4；边距 左 %5，右 %6，上 %7，下 %8</translation>
    </message>
</context>
<context>
    <name>SystemReason</name>
    <message>
        <source>File too large</source>
        <translation>文件过大</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有剩余空间</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不够</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>没有这个文件或文件夹</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>是一个文件夹</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>不是文件夹</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>只读文件系统</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>符号链接的层数过多</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>不允许的操作</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>超出磁盘配额</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>打开的文件过多</translation>
    </message>
    <message>
        <source>Text file busy</source>
        <translation>文本文件忙</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>设备或资源忙</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>无效的跨设备链接</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>文件已存在</translation>
    </message>
</context>
<context>
    <name>TakeGlyphDialog</name>
    <message>
        <source>Take Glyphs from a Font</source>
        <translation>从字体取字形</translation>
    </message>
    <message>
        <source>File…</source>
        <translation>文件…</translation>
    </message>
    <message>
        <source>Draw from a font file</source>
        <translation>从字体文件绘制</translation>
    </message>
    <message>
        <source>fitted to the cell</source>
        <translation>适合字格</translation>
    </message>
    <message>
        <source> px</source>
        <translation> 像素</translation>
    </message>
    <message>
        <source>right</source>
        <translation>向右</translation>
    </message>
    <message>
        <source>down</source>
        <translation>向下</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>字体：</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小：</translation>
    </message>
    <message>
        <source>Move by:</source>
        <translation>移动：</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>取用</translation>
    </message>
    <message>
        <source>Draw %1%2 of %3 again from a font, as typeloom-cli render draws it. Above: as it is; below: from the font.</source>
        <translation>按 typeloom-cli render 的画法，从字体重新绘制 %3 的 %1%2。上：现在的样子；下：从字体绘制的样子。</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> 及另外 %1 个</translation>
    </message>
    <message>
        <source>Name a font or choose a font file.</source>
        <translation>请输入字体名称或选择字体文件。</translation>
    </message>
    <message>
        <source>%1 has no glyph for %2: it stays as it is.</source>
        <translation>%1 中没有 %2 的字形：保持不变。</translation>
    </message>
    <message>
        <source>The first %1 of %2 glyphs shown.</source>
        <translation>显示了 %2 个字形中的前 %1 个。</translation>
    </message>
    <message>
        <source>An installed font&apos;s name, or a font file (TrueType, OpenType, OpenType bitmap, PCF or BDF; file.ttc:N for face N of a collection).</source>
        <translation>已安装字体的名称，或字体文件（TrueType、OpenType、OpenType 点阵、PCF 或 BDF；字体集中的第 N 个字体写作 file.ttc:N）。</translation>
    </message>
    <message>
        <source>Fonts (*.ttf *.ttc *.otf *.otc *.otb *.pcf *.pcf.gz *.bdf);;All files (*)</source>
        <translation>字体 (*.ttf *.ttc *.otf *.otc *.otb *.pcf *.pcf.gz *.bdf);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Drawn from %1, its bitmaps of %2 px.</source>
        <translation>取自 %1 中 %2 像素的点阵字形。</translation>
    </message>
    <message>
        <source>Drawn from %1 at %2 px, the size fitted to the cell.</source>
        <translation>取自 %1，按适合字格的大小 %2 像素绘制。</translation>
    </message>
    <message>
        <source>Drawn from %1 at %2 px.</source>
        <translation>取自 %1，按 %2 像素绘制。</translation>
    </message>
    <message>
        <source>Ink of %1 falls outside the cell and is cut off.</source>
        <translation>%1 有墨点落在字格之外，已被裁掉。</translation>
    </message>
    <message>
        <source>Moved %1 px right and %2 px down, ink of %3 falls outside the cell and is cut off.</source>
        <translation>向右移动 %1 像素、向下移动 %2 像素后，%3 有墨点落在字格之外，已被裁掉。</translation>
    </message>
</context>
<context>
    <name>ViewerSession</name>
    <message>
        <source>%1 has no %2 to compare with</source>
        <translation>%1 中没有可对比的 %2</translation>
    </message>
    <message>
        <source>No glyph of %1 has ink: nothing moved.</source>
        <translation>%1 中没有有笔画的字形：未移动任何内容。</translation>
    </message>
    <message>
        <source>Move every glyph of %1 by %2,%3</source>
        <translation>将 %1 的所有字形移动 %2,%3</translation>
    </message>
    <message>
        <source>Moved every glyph of %1 by %2,%3; no ink was lost.</source>
        <translation>已将 %1 的所有字形移动 %2,%3；没有丢失笔画。</translation>
    </message>
    <message>
        <source>Moved every glyph of %1 by %2,%3: %4 lost ink at the cell&apos;s edge (%5%6); Ctrl+Z brings it back.</source>
        <translation>已将 %1 的所有字形移动 %2,%3：%4在字格边缘丢失了笔画（%5%6）；Ctrl+Z 可恢复。</translation>
    </message>
    <message>
        <source>1 glyph</source>
        <translation>1 个字形</translation>
    </message>
    <message>
        <source>%1 glyphs</source>
        <translation>%1 个字形</translation>
    </message>
    <message>
        <source>Copied %1</source>
        <translation>已复制 %1</translation>
    </message>
    <message>
        <source>The copied glyph is %1×%2; this slot&apos;s cell is not</source>
        <translation>复制的字形为 %1×%2；此字库的字格大小不同</translation>
    </message>
    <message>
        <source>%1 is past the end of the file</source>
        <translation>%1 超出文件末尾</translation>
    </message>
    <message>
        <source>Saved %1 over its changes on disk: only the glyphs changed here were written, and the glyphs shown are read again from it.</source>
        <translation>已在 %1 磁盘上的改动之上保存：只写入了在此修改的字形，显示的字形已重新从文件读取。</translation>
    </message>
    <message>
        <source>Saved %1.</source>
        <translation>已保存 %1。</translation>
    </message>
    <message>
        <source> Its glyphs are as they were when it was opened.</source>
        <translation>其字形与打开时相同。</translation>
    </message>
    <message>
        <source>Copied %1 as a picture of %2×%3 pixels</source>
        <translation>已将 %1 复制为 %2×%3 像素的图片</translation>
    </message>
    <message>
        <source>The clipboard holds no picture to paste</source>
        <translation>剪贴板中没有可粘贴的图片</translation>
    </message>
    <message>
        <source>The picture makes %1 as it is: nothing changed</source>
        <translation>该图片与 %1 现在的样子相同：没有改动</translation>
    </message>
    <message>
        <source>Paste a picture</source>
        <translation>粘贴图片</translation>
    </message>
    <message>
        <source>%1×%2</source>
        <translation>%1×%2</translation>
    </message>
    <message>
        <source>Pasted a picture of %1 pixels into %2</source>
        <translation>已将 %1 像素的图片粘贴到 %2</translation>
    </message>
    <message>
        <source>Pasted a picture of %1 pixels into %2, scaled to fit its %3×%4 cell</source>
        <translation>已将 %1 像素的图片粘贴到 %2，并缩放以适合其 %3×%4 字格</translation>
    </message>
    <message>
        <source>No slot is shown.</source>
        <translation>没有显示任何字库。</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation> %1 像素</translation>
    </message>
    <message>
        <source>the size fitted to the cell</source>
        <translation>适合字格的大小</translation>
    </message>
    <message>
        <source>Drawing %1 from %2 at %3 changes nothing.</source>
        <translation>按%3从 %2 绘制 %1 不会带来任何改动。</translation>
    </message>
    <message>
        <source>Took %1 from %2 at %3.</source>
        <translation>已按%3从 %2 取用 %1。</translation>
    </message>
    <message>
        <source> %1 has no glyph for %2: left as it was.</source>
        <translation> %1 中没有 %2 的字形：保持原样。</translation>
    </message>
    <message>
        <source> %1 stands for no character here (render draws codes 0x80-0xFF only with --upper-codes): left as it was.</source>
        <translation> %1 在此不代表任何字符（render 只有在使用 --upper-codes 时才绘制 0x80-0xFF 的编码）：保持原样。</translation>
    </message>
    <message>
        <source> %1 stand for no character here (render draws codes 0x80-0xFF only with --upper-codes): left as they were.</source>
        <translation> %1 在此不代表任何字符（render 只有在使用 --upper-codes 时才绘制 0x80-0xFF 的编码）：保持原样。</translation>
    </message>
    <message>
        <source> Ink cut off at the cell&apos;s edge: %1.</source>
        <translation> 在字格边缘被截掉笔画的：%1。</translation>
    </message>
    <message>
        <source>Take %1 from %2</source>
        <translation>从 %2 取用 %1</translation>
    </message>
    <message>
        <source>small</source>
        <translation>小字库</translation>
    </message>
    <message>
        <source>large</source>
        <translation>大字库</translation>
    </message>
    <message>
        <source>%1 is %2 bytes long, but the %3 group&apos;s slots end at %4 bytes: it cannot be that group&apos;s image.</source>
        <translation>%1 只有 %2 字节，但%3的字库要到 %4 字节处才结束：它不可能是%3映像。</translation>
    </message>
    <message>
        <source> Its size is the %1 group&apos;s (--group %2).</source>
        <translation>它的大小属于%1（--group %2）。</translation>
    </message>
    <message>
        <source> It is shorter than either group&apos;s slots: if it is an image cut short, name it %1 to see what it holds.</source>
        <translation>它比两组的字库都短：如果它是被截短的映像，请将其命名为 %1 以查看其内容。</translation>
    </message>
    <message>
        <source>The picture on the clipboard is %1×%2 pixels, too large to be read for a glyph: nothing was pasted. Make it smaller (a few hundred pixels a side is plenty) and copy it again.</source>
        <translation>剪贴板上的图片为 %1×%2 像素，太大，无法读取为字形：未粘贴任何内容。请将其缩小（每边几百像素已足够）后重新复制。</translation>
    </message>
    <message>
        <source>The picture on the clipboard (%1) cannot be read: %2. Nothing was pasted.</source>
        <translation>无法读取剪贴板上的图片（%1）：%2。未粘贴任何内容。</translation>
    </message>
    <message>
        <source> Its glyphs differ from when it was opened.</source>
        <translation>其字形与打开时不同。</translation>
    </message>
    <message>
        <source> It is shorter than its slots now (%1): the glyphs past its end are not in it, and saving does not make it longer.</source>
        <translation>它现在比其字库短（%1）：超出其末尾的字形不在文件中，保存也不会使文件变长。</translation>
    </message>
    <message>
        <source> It is exactly what the font files beside it and %1 build.</source>
        <translation>它与旁边的字库文件和 %1 生成的内容完全一致。</translation>
    </message>
    <message>
        <source> It is exactly what the font files beside it and %1 build, with %2 missing or short there.</source>
        <translation>它与旁边的字库文件和 %1 生成的内容完全一致，其中 %2 缺失或不完整。</translation>
    </message>
    <message>
        <source>offset 0x%1</source>
        <translation>偏移 0x%1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1: %2 and 1 more glyph</source>
        <translation>%1：%2 及另外 1 个字形</translation>
    </message>
    <message>
        <source>%1: %2 and %3 more glyphs</source>
        <translation>%1：%2 及另外 %3 个字形</translation>
    </message>
    <message>
        <source>the bytes past the slots, from offset 0x%1</source>
        <translation>字库之后的字节（从偏移 0x%1 起）</translation>
    </message>
    <message>
        <source>its size (%1 bytes, where the base image has %2)</source>
        <translation>其大小（%1 字节，而底包为 %2 字节）</translation>
    </message>
    <message>
        <source> It differs from what the font files beside it and %1 build: %2.</source>
        <translation>它与旁边的字库文件和 %1 生成的内容不同：%2。</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or last saved here.</source>
        <translation>%1 在打开或上次在此保存之后已在磁盘上被改动。</translation>
    </message>
    <message>
        <source>%1 have been changed on disk since they were opened or last saved here.</source>
        <translation>%1 在打开或上次在此保存之后已在磁盘上被改动。</translation>
    </message>
    <message>
        <source> It was %1 bytes long and is %2 bytes now.</source>
        <translation>它原来长 %1 字节，现在长 %2 字节。</translation>
    </message>
    <message>
        <source> %1 was %2 bytes long and is %3 bytes now.</source>
        <translation>%1 原来长 %2 字节，现在长 %3 字节。</translation>
    </message>
    <message>
        <source>%1: 1 glyph from %2</source>
        <translation>%1：来自 %2 的 1 个字形</translation>
    </message>
    <message>
        <source>%1: %2 glyphs from %3</source>
        <translation>%1：来自 %3 的 %2 个字形</translation>
    </message>
    <message>
        <source>, %1 empty left out</source>
        <translation>，略去 %1 个空字形</translation>
    </message>
    <message>
        <source>; glyphs with ink left out, as no character stands for them: %1</source>
        <translation>；略去了有笔画但不代表任何字符的字形：%1</translation>
    </message>
    <message>
        <source>Paste Glyph</source>
        <translation>粘贴字形</translation>
    </message>
    <message>
        <source>Saved %1 as %2; %1 is as it was.</source>
        <translation>已将 %1 另存为 %2；%1 保持原样。</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1。</translation>
    </message>
    <message>
        <source>There is no group %1: name small or large.</source>
        <translation>没有 %1 组：请写 small 或 large。</translation>
    </message>
    <message>
        <source>%1, but %2 cannot be read again: %3</source>
        <translation>%1，但无法重新读取 %2：%3</translation>
    </message>
</context>
<context>
    <name>ViewerWindow</name>
    <message>
        <source>The argument %1 is not valid UTF-8, and this build cannot name files that way.</source>
        <translation>参数 %1 不是有效的 UTF-8，此版本无法以这种方式命名文件。</translation>
    </message>
    <message>
        <source>Only glyphs that differ</source>
        <translation>只显示不同的字形</translation>
    </message>
    <message>
        <source>Find: 啊, B0A1, 0x41 or an offset such as 0xb040</source>
        <translation>查找：啊、B0A1、0x41 或偏移如 0xb040</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Open ziku.bin, ziku48.bin, a folder of font files or a .DZK file, or drop one here.</source>
        <translation>打开 ziku.bin、ziku48.bin、字库文件目录或 .DZK 文件，或将其拖放到这里。</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>打开(&amp;O)…</translation>
    </message>
    <message>
        <source>Open &amp;Folder…</source>
        <translation>打开目录(&amp;D)…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Compare with…</source>
        <translation>对比(&amp;C)…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Copy Glyph</source>
        <translation>复制字形(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste Glyph</source>
        <translation>粘贴字形(&amp;P)</translation>
    </message>
    <message>
        <source>C&amp;lear Glyph</source>
        <translation>清空字形(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Move Every Glyph of the Slot</source>
        <translation>移动此字库的所有字形(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>向左(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation>向右(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>向上(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>向下(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Find Glyph</source>
        <translation>查找字形(&amp;F)</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>放大(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>缩小(&amp;O)</translation>
    </message>
    <message>
        <source>Typeloom Viewer</source>
        <translation>Typeloom 字库查看器</translation>
    </message>
    <message>
        <source>%1[*] — Typeloom Viewer</source>
        <translation>%1[*] — Typeloom 字库查看器</translation>
    </message>
    <message>
        <source>%1  %2  %3×%4</source>
        <translation>%1  %2  %3×%4</translation>
    </message>
    <message>
        <source>%1 is shorter than its slots: %2</source>
        <translation>%1 比其字库短：%2</translation>
    </message>
    <message>
        <source>Save only the glyphs changed here over the file as it is now, keeping what was changed on disk? The glyphs shown are then read again from the file.</source>
        <translation>只将在此修改的字形保存到文件的当前版本上，并保留磁盘上的改动吗？之后显示的字形将重新从文件读取。</translation>
    </message>
    <message>
        <source>Save Only My Glyphs</source>
        <translation>只保存我的字形</translation>
    </message>
    <message>
        <source>%1 has unsaved changes.</source>
        <translation>%1 有未保存的更改。</translation>
    </message>
    <message>
        <source>Save them before going on?</source>
        <translation>先保存再继续吗？</translation>
    </message>
    <message>
        <source>Open a folder of font files</source>
        <translation>打开字库文件目录</translation>
    </message>
    <message>
        <source>Compare with a font image or font file</source>
        <translation>与字库映像或字库文件对比</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>最近打开(&amp;R)</translation>
    </message>
    <message>
        <source>Export as &amp;%1…</source>
        <translation>导出为 &amp;%1…</translation>
    </message>
    <message>
        <source>Compare with a Fol&amp;der…</source>
        <translation>与目录对比(&amp;E)…</translation>
    </message>
    <message>
        <source>S&amp;top Comparing</source>
        <translation>停止对比(&amp;T)</translation>
    </message>
    <message>
        <source>Copy Glyph as P&amp;icture</source>
        <translation>将字形复制为图片(&amp;I)</translation>
    </message>
    <message>
        <source>Paste Picture into &amp;Glyph</source>
        <translation>将图片粘贴到字形(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Take from a Font…</source>
        <translation>从字体取用(&amp;T)…</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>查找下一个(&amp;N)</translation>
    </message>
    <message>
        <source>Find P&amp;revious</source>
        <translation>查找上一个(&amp;R)</translation>
    </message>
    <message>
        <source>Next &amp;Difference</source>
        <translation>下一处不同(&amp;D)</translation>
    </message>
    <message>
        <source>Previous Differen&amp;ce</source>
        <translation>上一处不同(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>x %1, y %2</source>
        <translation>x %1，y %2</translation>
    </message>
    <message>
        <source>Type what to find first.</source>
        <translation>请先输入要查找的内容。</translation>
    </message>
    <message>
        <source>%1 of %2: %3</source>
        <translation>第 %1 个，共 %2 个：%3</translation>
    </message>
    <message>
        <source>Nothing is compared: choose File → Compare with… first.</source>
        <translation>没有在对比：请先选择 文件 → 对比…。</translation>
    </message>
    <message>
        <source>Not comparing.</source>
        <translation>未在对比。</translation>
    </message>
    <message>
        <source>Select the glyphs to take from a font first.</source>
        <translation>请先选择要从字体取用的字形。</translation>
    </message>
    <message>
        <source>%1  (not compared)</source>
        <translation>%1  （未对比）</translation>
    </message>
    <message>
        <source>%1  (equal)</source>
        <translation>%1  （相同）</translation>
    </message>
    <message>
        <source>%1  (1 differs)</source>
        <translation>%1  （1 个不同）</translation>
    </message>
    <message>
        <source>%1  (%2 differ)</source>
        <translation>%1  （%2 个不同）</translation>
    </message>
    <message>
        <source>Open a font image or font file first.</source>
        <translation>请先打开字库映像或字库文件。</translation>
    </message>
    <message>
        <source>Export %1 as %2</source>
        <translation>将 %1 导出为 %2</translation>
    </message>
    <message>
        <source>%1 fonts (*.%2);;All files (*)</source>
        <translation>%1 字体 (*.%2);;所有文件 (*)</translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation>&amp;%1 %2</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>没有最近打开的文件</translation>
    </message>
    <message>
        <source>&amp;Clear the List</source>
        <translation>清空列表(&amp;C)</translation>
    </message>
    <message>
        <source>Compare with a folder of font files</source>
        <translation>与字库文件目录对比</translation>
    </message>
    <message>
        <source>It is shorter now: the glyphs past its new end are gone from it and stay gone, and a glyph changed here that lies past it cannot be saved (then nothing is written). </source>
        <translation>它现在变短了：超出新末尾的字形已从文件中消失且不会恢复；在此修改的字形若位于新末尾之后则无法保存（此时不写入任何内容）。</translation>
    </message>
    <message>
        <source>%1 is not named ziku.bin or ziku48.bin, and at %2 bytes it is shorter than either image&apos;s slots (those of ziku.bin end at %3 bytes, those of ziku48.bin at %4): it is not opened. If it is an image cut short, name it ziku.bin or ziku48.bin to see what it holds.</source>
        <translation>%1 的名称不是 ziku.bin 或 ziku48.bin，且只有 %2 字节，比两种映像的字库都短（ziku.bin 的字库在 %3 字节处结束，ziku48.bin 的在 %4 字节处）：未打开。如果它是被截短的映像，请将其命名为 ziku.bin 或 ziku48.bin 以查看其内容。</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1 is not named ziku.bin or ziku48.bin. At %2 bytes it is the size of a %3 image (%4). Which image is it?</source>
        <translation>%1 的名称不是 ziku.bin 或 ziku48.bin。它有 %2 字节，是%3映像（%4）的大小。它是哪个映像？</translation>
    </message>
    <message>
        <source>%1 is not named ziku.bin or ziku48.bin. At %2 bytes it is the size of a %3 image (%4); the other group&apos;s slots end past its end. Open it as that?</source>
        <translation>%1 的名称不是 ziku.bin 或 ziku48.bin。它有 %2 字节，是%3映像（%4）的大小；另一组的字库超出了它的末尾。按此打开吗？</translation>
    </message>
    <message>
        <source>Not saved: %1 The changes made here are kept.</source>
        <translation>未保存：%1在此所做的修改仍然保留。</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>另存为(&amp;A)…</translation>
    </message>
    <message>
        <source>Undo History</source>
        <translation>撤销历史</translation>
    </message>
    <message>
        <source>As opened</source>
        <translation>打开时的状态</translation>
    </message>
    <message>
        <source>&amp;Undo History</source>
        <translation>撤销历史(&amp;U)</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>键盘快捷键(&amp;K)</translation>
    </message>
    <message>
        <source>%1 (in the editing pane)</source>
        <translation>%1（在编辑窗格中）</translation>
    </message>
    <message>
        <source>The grid</source>
        <translation>字形网格</translation>
    </message>
    <message>
        <source>The editing pane</source>
        <translation>编辑窗格</translation>
    </message>
    <message>
        <source>Edit the glyph</source>
        <translation>编辑字形</translation>
    </message>
    <message>
        <source>Enter, or a double-click</source>
        <translation>Enter 键，或双击</translation>
    </message>
    <message>
        <source>Go to a glyph by its label</source>
        <translation>按标签跳到字形</translation>
    </message>
    <message>
        <source>Typing the label</source>
        <translation>键入标签</translation>
    </message>
    <message>
        <source>Ctrl+wheel</source>
        <translation>Ctrl+滚轮</translation>
    </message>
    <message>
        <source>Draw ink with the tool</source>
        <translation>用工具画墨点</translation>
    </message>
    <message>
        <source>Left button</source>
        <translation>左键</translation>
    </message>
    <message>
        <source>Draw paper with the tool</source>
        <translation>用工具擦成底色</translation>
    </message>
    <message>
        <source>Right button, or Alt+left button</source>
        <translation>右键，或 Alt+左键</translation>
    </message>
    <message>
        <source>Move the glyph by a pixel</source>
        <translation>将字形移动一个像素</translation>
    </message>
    <message>
        <source>Arrow keys</source>
        <translation>方向键</translation>
    </message>
    <message>
        <source>Zoom about the pointer</source>
        <translation>以指针为中心缩放</translation>
    </message>
    <message>
        <source>Scroll, zoomed in</source>
        <translation>放大后滚动</translation>
    </message>
    <message>
        <source>Wheel; Shift+wheel sideways</source>
        <translation>滚轮；Shift+滚轮横向滚动</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>键盘快捷键</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>No glyph differs now.</source>
        <translation>现在没有不同的字形。</translation>
    </message>
    <message>
        <source>F7 goes to the next glyph that differs, Shift+F7 to the one before.</source>
        <translation>按 F7 跳到下一个不同的字形，按 Shift+F7 跳到上一个。</translation>
    </message>
    <message>
        <source>Save %1 as</source>
        <translation>将 %1 另存为</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>Show the &amp;Large Image</source>
        <translation>显示大字库映像(&amp;L)</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Making the images of %1…</source>
        <translation>正在生成 %1 的字库映像…</translation>
    </message>
    <message>
        <source>%1 could not make everything:</source>
        <translation>%1 未能全部生成：</translation>
    </message>
    <message>
        <source>Open the Recipe</source>
        <translation>打开配方</translation>
    </message>
    <message>
        <source>Open the Folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Open the Image</source>
        <translation>打开字库映像</translation>
    </message>
    <message>
        <source>Open the Font File</source>
        <translation>打开字库文件</translation>
    </message>
    <message>
        <source>Show the &amp;Small Image</source>
        <translation>显示小字库映像(&amp;S)</translation>
    </message>
    <message>
        <source>Open a font image, font file or recipe</source>
        <translation>打开字库映像、字库文件或配方</translation>
    </message>
    <message>
        <source>Font images and files (ziku.bin ziku48.bin *.DZK *.dzk *.bin);;Recipes (*.toml);;All files (*)</source>
        <translation>字库映像和文件 (ziku.bin ziku48.bin *.DZK *.dzk *.bin);;配方 (*.toml);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Next Fla&amp;gged Glyph</source>
        <translation>下一个标记的字形(&amp;G)</translation>
    </message>
    <message>
        <source>Previous Flagged Gl&amp;yph</source>
        <translation>上一个标记的字形(&amp;Y)</translation>
    </message>
    <message>
        <source>Flagged Glyphs</source>
        <translation>标记的字形</translation>
    </message>
    <message>
        <source>F&amp;lagged Glyphs</source>
        <translation>标记的字形(&amp;L)</translation>
    </message>
    <message>
        <source>No glyph is flagged: the files open have no record of their render, or it flagged none.</source>
        <translation>没有标记的字形：打开的文件没有生成记录，或生成时未标记任何字形。</translation>
    </message>
    <message>
        <source>%1 of %2 flagged: %3</source>
        <translation>第 %1 个，共 %2 个标记：%3</translation>
    </message>
    <message>
        <source>%1  (%2 flagged)</source>
        <translation>%1  （%2 个标记）</translation>
    </message>
</context>
<context>
    <name>WriteSet</name>
    <message>
        <source>writing %1 failed: %2</source>
        <translation>写入 %1 失败：%2</translation>
    </message>
    <message>
        <source>%1 cannot be reached: %2</source>
        <translation>无法访问 %1：%2</translation>
    </message>
    <message>
        <source>%1 links into the missing folder %2</source>
        <translation>%1 链接到不存在的文件夹 %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 不是文件夹</translation>
    </message>
    <message>
        <source>the folder %1 cannot be reached: %2</source>
        <translation>无法访问文件夹 %1：%2</translation>
    </message>
    <message>
        <source>%1 cannot be read as a link: %2</source>
        <translation>无法将 %1 作为链接读取：%2</translation>
    </message>
    <message>
        <source>%1 is a loop of symbolic links</source>
        <translation>%1 是一个符号链接循环</translation>
    </message>
    <message>
        <source>a symbolic link was put in its place</source>
        <translation>它的位置上被换成了一个符号链接</translation>
    </message>
    <message>
        <source>it is not a regular file now</source>
        <translation>它现在不是普通文件</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 不是普通文件</translation>
    </message>
    <message>
        <source> (it leads to %1)</source>
        <translation>（它指向 %1）</translation>
    </message>
    <message>
        <source>%1 would replace %2, which this run reads%3</source>
        <translation>%1 会替换本次运行读取的 %2%3</translation>
    </message>
    <message>
        <source>%1 and %2 are one file%3</source>
        <translation>%1 和 %2 是同一个文件%3</translation>
    </message>
    <message>
        <source>%1 leads to %2, not to a file named %3</source>
        <translation>%1 指向 %2，而不是名为 %3 的文件</translation>
    </message>
    <message>
        <source>%1%2 holds %3 bytes, more than a whole %4 can hold (%5)</source>
        <translation>%1%2 有 %3 字节，超过一个完整的 %4 所能容纳的大小（%5）</translation>
    </message>
    <message>
        <source>file written here</source>
        <translation>在此写入的文件</translation>
    </message>
    <message>
        <source>%1%2 is read-only: make it writable first if it is to be replaced</source>
        <translation>%1%2 是只读的：如要替换它，请先使其可写</translation>
    </message>
    <message>
        <source>it is read-only (make it writable first if it is to be replaced)</source>
        <translation>它是只读的（如要替换它，请先使其可写）</translation>
    </message>
</context>
</TS>
