<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>GlyphEditor</name>
    <message>
        <source>Double-click a glyph, or press Enter on it, to edit it here.</source>
        <translation>双击字形，或在字形上按回车，即可在此编辑。</translation>
    </message>
    <message>
        <source>  (left: this file; right: compared with)</source>
        <translation>  （左：本文件；右：对比的文件）</translation>
    </message>
    <message>
        <source>  (past the end of the file: cannot be edited)</source>
        <translation>  （超出文件末尾：无法编辑）</translation>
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
        <source>Move the glyph</source>
        <translation>移动字形</translation>
    </message>
    <message>
        <source>%1: ink moved past the cell&apos;s edge is gone (Ctrl+Z brings it back)</source>
        <translation>%1：移出字格边缘的笔画已丢失（Ctrl+Z 可恢复）</translation>
    </message>
    <message>
        <source>Clear the glyph</source>
        <translation>清空字形</translation>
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
</context>
<context>
    <name>ViewerSession</name>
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
        <source>Paste a glyph</source>
        <translation>粘贴字形</translation>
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
        <source> Its glyphs differ from when it was opened: it no longer matches its font files, and verify will say it differs.</source>
        <translation>其字形与打开时不同：它已不再与其字库文件一致，校验将报告不同。</translation>
    </message>
    <message>
        <source> Its glyphs are as they were when it was opened.</source>
        <translation>其字形与打开时相同。</translation>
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
        <source>Not saved: %1. The changes made here are kept.</source>
        <translation>未保存：%1。在此所做的修改仍然保留。</translation>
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
        <source>Open a font image or font file</source>
        <translation>打开字库映像或字库文件</translation>
    </message>
    <message>
        <source>Font images and files (ziku.bin ziku48.bin *.DZK *.dzk *.bin);;All files (*)</source>
        <translation>字库映像和文件 (ziku.bin ziku48.bin *.DZK *.dzk *.bin);;所有文件 (*)</translation>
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
        <source>%1 is not named ziku.bin or ziku48.bin. Which image is it?</source>
        <translation>%1 的名称不是 ziku.bin 或 ziku48.bin。它是哪个映像？</translation>
    </message>
</context>
</TS>
