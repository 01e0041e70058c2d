<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>打开小字库目录</source>
        <translation>Small fonts…</translation>
    </message>
    <message>
        <source>生成文件</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>打开大字库目录</source>
        <translation>Large fonts…</translation>
    </message>
    <message>
        <source>1.ziku.bin 大小为1912832
2.更新ziku.bin后需要重新刷下载工程，因boot部分被擦掉
3.72/96号字体由于出现偏移，需要适当往左往上偏移几个点</source>
        <translation>1. ziku.bin is 1912832 bytes
2. After updating ziku.bin, flash the download project again: its boot part is erased
3. The 72 and 96 fonts sit off: move them a few dots left and up</translation>
    </message>
    <message>
        <source>云杉岭工坊制作</source>
        <translation>Spruce Ridge</translation>
    </message>
    <message>
        <source>导入文件的目录</source>
        <translation>Folder of the font files</translation>
    </message>
    <message>
        <source>%1 已生成（%2/%3 个字库）</source>
        <translation>%1 built (%2 of %3 fonts)</translation>
    </message>
    <message>
        <source>，缺少：%1</source>
        <translation>, missing: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>，字库文件不完整：%1</source>
        <translation>, short: %1</translation>
    </message>
    <message>
        <source>%1（%2 字节，应不超过 %3 字节）</source>
        <translation>%1 (%2 bytes, at most %3 expected)</translation>
    </message>
    <message>
        <source>，字库文件大小不符：%1</source>
        <translation>, too large for its slot: %1</translation>
    </message>
    <message>
        <source>，但其所在目录未能同步到磁盘（%1），拔出存储卡前请先安全弹出</source>
        <translation>, but its folder could not be synced to the disk (%1): eject the card safely before pulling it</translation>
    </message>
    <message>
        <source>%1 未选择目录</source>
        <translation>%1: no folder chosen</translation>
    </message>
    <message>
        <source>%1 未生成：找不到底包 %2</source>
        <translation>%1 not built: base image %2 not found</translation>
    </message>
    <message>
        <source>%1 未生成：底包 %2 不是普通文件</source>
        <translation>%1 not built: base image %2 is not a regular file</translation>
    </message>
    <message>
        <source>%1 未生成：底包 %2 只有 %3 字节，至少需要 %4 字节</source>
        <translation>%1 not built: base image %2 has only %3 bytes, at least %4 needed</translation>
    </message>
    <message>
        <source>%1 未生成：无法访问目录 %2（%3）</source>
        <translation>%1 not built: the folder %2 cannot be searched (%3)</translation>
    </message>
    <message>
        <source>%1 未生成：无法写入 %2（%3）</source>
        <translation>%1 not built: %2 cannot be written (%3)</translation>
    </message>
    <message>
        <source>%1 未生成：它与 %2 是同一个文件</source>
        <translation>%1 not built: it is the same file as %2</translation>
    </message>
    <message>
        <source>%1 未生成：%2 不是普通文件</source>
        <translation>%1 not built: %2 is not a regular file</translation>
    </message>
    <message>
        <source>%1 未生成：它与输入文件 %2 是同一个文件</source>
        <translation>%1 not built: it is the same file as its input %2</translation>
    </message>
    <message>
        <source>%1 未生成：%2 中没有字库文件</source>
        <translation>%1 not built: no font files in %2</translation>
    </message>
    <message>
        <source>%1 未生成：读取 %2 失败（%3）</source>
        <translation>%1 not built: reading %2 failed (%3)</translation>
    </message>
    <message>
        <source>%1 写入失败：%2（%3）</source>
        <translation>%1 writing failed: %2 (%3)</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>找不到底包目录 %1（生成文件需要其中的 T2M.bin 和 B3M.bin）</source>
        <translation>Base image folder %1 not found (generating needs T2M.bin and B3M.bin in it)</translation>
    </message>
    <message>
        <source>底包目录 %1 中缺少 %2</source>
        <translation>Base image folder %1 lacks %2</translation>
    </message>
</context>
</TS>
