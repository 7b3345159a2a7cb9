<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QObject</name>
    <message>
        <source>Language changed</source>
        <translation>Sprache geändert</translation>
    </message>
</context>
<context>
    <name>FrmUpdater</name>
    <message>
        <source>Zyvane updater</source>
        <translation>Zyvane-Aktualisierung</translation>
    </message>
</context>
<context>
    <name>FrmMain</name>
    <message>
        <source>Unsaved GCode: </source>
        <translation>Ungesicherter G-Code: </translation>
    </message>
</context>
<context>
    <name>Rich</name>
    <message>
        <source>Hello</source>
        <translation>Hallo</translation>
    </message>
    <message>
        <source>world</source>
        <translation>Welt</translation>
    </message>
</context>
</TS>
