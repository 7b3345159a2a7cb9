<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu">
<context>
    <name>QObject</name>
    <message>
        <source>Language changed</source>
        <translation>Nyelv megváltozott</translation>
    </message>
    <message>
        <source>The selected language will be activated at the next program startup.</source>
        <translation>A kiválasztott nyelv a program következő indításakor lép életbe.</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Kritikus hiba</translation>
    </message>
    <message>
        <source>This hardware does not meet the high performance graphics requirements.
The program will exit and start in compatibility mode next time.
Please start it again...</source>
        <translation>Ez a hardver nem felel meg a nagy teljesítményű grafika követelményeinek.
A program kilép, és legközelebb kompatibilitási módban indul.
Kérjük, indítsa el újra...</translation>
    </message>
</context>
<context>
    <name>FrmUpdater</name>
    <message>
        <source>Zyvane updater</source>
        <translation>Zyvane frissítő</translation>
    </message>
    <message>
        <source>A new version of Zyvane is ready for download</source>
        <translation>A Zyvane új verziója letölthető</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Letöltés</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Indítás</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Megszakítás</translation>
    </message>
    <message>
        <source>Unable to get version information from the server.</source>
        <translation>Nem sikerült lekérni a verzióinformációt a szerverről.</translation>
    </message>
    <message>
        <source>The local version is up to date.</source>
        <translation>A helyi verzió naprakész.</translation>
    </message>
</context>
</TS>
