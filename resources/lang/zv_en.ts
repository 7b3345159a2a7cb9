<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Faces</name>
    <message numerus="yes">
        <source>Error loading picture. %1 x %2 pixels is above the limit of %n pixels.</source>
        <translation>
            <numerusform>Error loading picture. %1 x %2 pixels is above the limit of %n pixel.</numerusform>
            <numerusform>Error loading picture. %1 x %2 pixels is above the limit of %n pixels.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FrmMain</name>
    <message numerus="yes">
        <source>Can not make more than %n objects.</source>
        <translation>
            <numerusform>Can not make more than %n object.</numerusform>
            <numerusform>Can not make more than %n objects.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FrmOptions</name>
    <message numerus="yes">
        <source>%n slicer preset(s) of version 1.14 imported.</source>
        <translation>
            <numerusform>%n slicer preset of version 1.14 imported.</numerusform>
            <numerusform>%n slicer presets of version 1.14 imported.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FrmSlicer</name>
    <message numerus="yes">
        <source> loops</source>
        <comment>perimeters of the wall</comment>
        <translation>
            <numerusform> loop</numerusform>
            <numerusform> loops</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> loops</source>
        <translation>
            <numerusform> loop</numerusform>
            <numerusform> loops</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> layers</source>
        <translation>
            <numerusform> layer</numerusform>
            <numerusform> layers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n loops</source>
        <translation>
            <numerusform>%n loop</numerusform>
            <numerusform>%n loops</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message numerus="yes">
        <source>The file name is too long: it has %n bytes, and a name in this folder can have at most %1. Choose a shorter name.</source>
        <translation>
            <numerusform>The file name is too long: it has %n byte, and a name in this folder can have at most %1. Choose a shorter name.</numerusform>
            <numerusform>The file name is too long: it has %n bytes, and a name in this folder can have at most %1. Choose a shorter name.</numerusform>
        </translation>
    </message>
</context>
</TS>
