<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QObject</name>
    <message>
        <source>Language changed</source>
        <translation>Sprache geändert</translation>
    </message>
    <message>
        <source>The selected language will be activated at the next program startup.</source>
        <translation>Die gewählte Sprache wird beim nächsten Programmstart aktiviert.</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Kritischer Fehler</translation>
    </message>
    <message>
        <source>This hardware does not meet the high performance graphics requirements.
The program will exit and start in compatibility mode next time.
Please start it again...</source>
        <translation>Diese Hardware erfüllt die Anforderungen an leistungsfähige Grafik nicht.
Das Programm wird beendet und startet beim nächsten Mal im Kompatibilitätsmodus.
Bitte starten Sie es erneut...</translation>
    </message>
</context>
<context>
    <name>FrmUpdater</name>
    <message>
        <source>Zyvane updater</source>
        <translation>Zyvane-Aktualisierung</translation>
    </message>
    <message>
        <source>A new version of Zyvane is ready for download</source>
        <translation>Eine neue Version von Zyvane steht zum Herunterladen bereit</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Unable to get version information from the server.</source>
        <translation>Die Versionsinformation konnte nicht vom Server abgerufen werden.</translation>
    </message>
    <message>
        <source>The local version is up to date.</source>
        <translation>Die lokale Version ist aktuell.</translation>
    </message>
</context>
<context>
    <name>FrmMain</name>
    <message>
        <source>Select all</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Absetzen</translation>
    </message>
    <message>
        <source>Realign</source>
        <translation>Neu anordnen</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Vervielfachen</translation>
    </message>
    <message>
        <source>Angle snap</source>
        <translation>Winkelraster</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Mirror X</source>
        <translation>X spiegeln</translation>
    </message>
    <message>
        <source>MirrorY</source>
        <translation>Y spiegeln</translation>
    </message>
    <message>
        <source>MirrorZ</source>
        <translation>Z spiegeln</translation>
    </message>
    <message>
        <source>Locks or unlocks XYZ values.</source>
        <translation>Sperrt oder entsperrt die XYZ-Werte.</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Gleichmäßig</translation>
    </message>
    <message>
        <source>Mirrors the whole workarea including support structures.</source>
        <translation>Spiegelt den ganzen Arbeitsbereich samt Stützstrukturen.</translation>
    </message>
    <message>
        <source>Mirror X All</source>
        <translation>Alles an X spiegeln</translation>
    </message>
    <message>
        <source>SupportBar base thickness</source>
        <translation>Grunddicke der Stützstäbe</translation>
    </message>
    <message>
        <source>Minimum surface steepness:</source>
        <translation>Mindeststeilheit der Fläche:</translation>
    </message>
    <message>
        <source>Automatic supports only from bed</source>
        <translation>Automatische Stützen nur vom Druckbett</translation>
    </message>
    <message>
        <source>Scale by</source>
        <translation>Skalieren um</translation>
    </message>
    <message>
        <source>Auto-Generate Support</source>
        <translation>Stützen automatisch erzeugen</translation>
    </message>
    <message>
        <source>Clear all the supports</source>
        <translation>Alle Stützen entfernen</translation>
    </message>
    <message>
        <source>GCode filename ... it's a placeholder for a very long filename.</source>
        <translation>G-Code-Dateiname ... ein Platzhalter für einen sehr langen Dateinamen.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Head 1</source>
        <translation>Kopf 1</translation>
    </message>
    <message>
        <source>Head 2</source>
        <translation>Kopf 2</translation>
    </message>
    <message>
        <source>Head 3</source>
        <translation>Kopf 3</translation>
    </message>
    <message>
        <source>Head 4</source>
        <translation>Kopf 4</translation>
    </message>
    <message>
        <source>Visible layers</source>
        <translation>Sichtbare Schichten</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Schicht</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>It appears on the printer's display when layer paused.</source>
        <translation>Erscheint auf dem Display des Druckers, wenn er an der Schicht pausiert.</translation>
    </message>
    <message>
        <source>Pause Marker</source>
        <translation>Pausenmarke</translation>
    </message>
    <message>
        <source>Insert / Remove</source>
        <translation>Einfügen / Entfernen</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Extends</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Vorne</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Hinten</translation>
    </message>
    <message>
        <source>Bisect</source>
        <translation>Schneiden</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Aufteilen</translation>
    </message>
    <message>
        <source>Dual Extruder Mode</source>
        <translation>Zwei-Extruder-Modus</translation>
    </message>
    <message>
        <source>Support Mode</source>
        <translation>Stützmodus</translation>
    </message>
    <message>
        <source>Parallel Mode</source>
        <translation>Parallelmodus</translation>
    </message>
    <message>
        <source>Mirror mode</source>
        <translation>Spiegelmodus</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>Reservemodus</translation>
    </message>
    <message>
        <source>Custom Parallel Distance</source>
        <translation>Eigener Parallelabstand</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Active Dual Extruder Mode&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Aktiver Zwei-Extruder-Modus&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;If checked in parallel mode you can specify a custom distance between the heads&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Wenn aktiviert, können Sie im Parallelmodus einen eigenen Abstand zwischen den Köpfen angeben&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Specify the custom disance between the heads in parallel mode&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Geben Sie den eigenen Abstand zwischen den Köpfen im Parallelmodus an&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on or drag a rectangle around objects with &lt;b&gt;LMB&lt;/b&gt; to select them.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to add object to the current selection.&lt;br/&gt;Use &lt;b&gt;CTRL&lt;/b&gt; to toggle selection.&lt;br/&gt;&lt;b&gt;Mouse wheel&lt;/b&gt; zooms in and out. It also sets viewing target.&lt;br/&gt;View can be rotated around target with &lt;b&gt;right mouse button&lt;/b&gt;.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to pan, and &lt;b&gt;CTRL&lt;/b&gt; to look around.&lt;br/&gt;View can also be panned with &lt;b&gt;middle mouse button&lt;/b&gt;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Klicken Sie mit der &lt;b&gt;linken Maustaste&lt;/b&gt; auf Objekte oder ziehen Sie ein Rechteck um sie, um sie auszuwählen.&lt;br/&gt;Mit &lt;b&gt;UMSCHALT&lt;/b&gt; fügen Sie Objekte der Auswahl hinzu.&lt;br/&gt;Mit &lt;b&gt;STRG&lt;/b&gt; schalten Sie die Auswahl um.&lt;br/&gt;Das &lt;b&gt;Mausrad&lt;/b&gt; zoomt hinein und heraus. Es setzt auch das Blickziel.&lt;br/&gt;Mit der &lt;b&gt;rechten Maustaste&lt;/b&gt; dreht sich die Ansicht um das Ziel.&lt;br/&gt;Mit &lt;b&gt;UMSCHALT&lt;/b&gt; verschieben Sie die Ansicht, mit &lt;b&gt;STRG&lt;/b&gt; sehen Sie sich um.&lt;br/&gt;Auch mit der &lt;b&gt;mittleren Maustaste&lt;/b&gt; lässt sich die Ansicht verschieben.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click and drag the selected objects with &lt;b&gt;LMB&lt;/b&gt; to move them.&lt;br/&gt;&lt;b&gt;SHIFT&lt;/b&gt; snaps the operation to an axis.&lt;br/&gt;Hold &lt;b&gt;ALT&lt;/b&gt; to clone selected objects.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to move more precisely.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ziehen Sie die ausgewählten Objekte mit der &lt;b&gt;linken Maustaste&lt;/b&gt;, um sie zu verschieben.&lt;br/&gt;&lt;b&gt;UMSCHALT&lt;/b&gt; beschränkt die Bewegung auf eine Achse.&lt;br/&gt;Halten Sie &lt;b&gt;ALT&lt;/b&gt;, um die ausgewählten Objekte zu klonen.&lt;br/&gt;Halten Sie &lt;b&gt;STRG&lt;/b&gt;, um genauer zu verschieben.&lt;/p&gt;&lt;p&gt;Kamera und Auswahl funktionieren wie im Auswahlmodus.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click and drag the selected objects with &lt;b&gt;LMB&lt;/b&gt; to rotate them.&lt;br/&gt;Use &lt;b&gt;ALT&lt;/b&gt; to roll the objects.&lt;br/&gt;Hold &lt;b&gt;SHIFT&lt;/b&gt; to toggle angle snap.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to rotate more precisely.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ziehen Sie die ausgewählten Objekte mit der &lt;b&gt;linken Maustaste&lt;/b&gt;, um sie zu drehen.&lt;br/&gt;Mit &lt;b&gt;ALT&lt;/b&gt; rollen Sie die Objekte.&lt;br/&gt;Halten Sie &lt;b&gt;UMSCHALT&lt;/b&gt;, um das Winkelraster umzuschalten.&lt;br/&gt;Halten Sie &lt;b&gt;STRG&lt;/b&gt;, um genauer zu drehen.&lt;/p&gt;&lt;p&gt;Kamera und Auswahl funktionieren wie im Auswahlmodus.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click and drag selected objects with &lt;b&gt;LMB&lt;/b&gt; to resize them.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to resize along one axis.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to resize more precisely.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ziehen Sie die ausgewählten Objekte mit der &lt;b&gt;linken Maustaste&lt;/b&gt;, um ihre Größe zu ändern.&lt;br/&gt;Mit &lt;b&gt;UMSCHALT&lt;/b&gt; ändern Sie die Größe entlang einer Achse.&lt;br/&gt;Halten Sie &lt;b&gt;STRG&lt;/b&gt;, um die Größe genauer zu ändern.&lt;/p&gt;&lt;p&gt;Kamera und Auswahl funktionieren wie im Auswahlmodus.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on a surface to place support bars.&lt;br/&gt;Drag to another surface to make a free-hand bar.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to straighten the bar vertically.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to delete bars.&lt;br/&gt;&lt;b&gt;NUMPAD +/-&lt;/b&gt; adjusts bar size.&lt;br/&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Klicken Sie auf eine Fläche, um Stützstäbe zu setzen.&lt;br/&gt;Ziehen Sie zu einer anderen Fläche, um einen freien Stab zu ziehen.&lt;br/&gt;Mit &lt;b&gt;UMSCHALT&lt;/b&gt; richten Sie den Stab senkrecht aus.&lt;br/&gt;Halten Sie &lt;b&gt;STRG&lt;/b&gt;, um Stäbe zu löschen.&lt;br/&gt;&lt;b&gt;ZEHNERTASTATUR +/-&lt;/b&gt; ändert die Stabstärke.&lt;br/&gt;Kamera und Auswahl funktionieren wie im Auswahlmodus.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on an object's surface with &lt;b&gt;LMB&lt;/b&gt; to align it on the ground.&lt;br/&gt;Drag with &lt;b&gt;LMB&lt;/b&gt; to pick the target surface.&lt;br/&gt;Use &lt;b&gt;ALT&lt;/b&gt; to roll the object around the surface normal.&lt;br/&gt;Hold &lt;b&gt;SHIFT&lt;/b&gt; to toggle angle snap.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Klicken Sie mit der &lt;b&gt;linken Maustaste&lt;/b&gt; auf eine Fläche eines Objekts, um es darauf abzulegen.&lt;br/&gt;Ziehen Sie mit der &lt;b&gt;linken Maustaste&lt;/b&gt;, um die Zielfläche zu wählen.&lt;br/&gt;Mit &lt;b&gt;ALT&lt;/b&gt; rollen Sie das Objekt um die Flächennormale.&lt;br/&gt;Halten Sie &lt;b&gt;UMSCHALT&lt;/b&gt;, um das Winkelraster umzuschalten.&lt;/p&gt;&lt;p&gt;Kamera und Auswahl funktionieren wie im Auswahlmodus.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Specify a plane to cut the object into two individual one.&lt;br/&gt;You can drag the yellow frame to move the cutting plane. Drag the purple arrows to rotate!&lt;br/&gt;Click on purple arrows to rotate and snap by 90 degrees!&lt;br/&gt;You can drop the cutting plane onto the surface of any object by clicking mouse button and the &lt;b&gt;Alt&lt;/b&gt; key.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Legen Sie eine Ebene fest, die das Objekt in zwei einzelne Teile schneidet.&lt;br/&gt;Ziehen Sie den gelben Rahmen, um die Schnittebene zu verschieben. Ziehen Sie die violetten Pfeile, um sie zu drehen!&lt;br/&gt;Ein Klick auf die violetten Pfeile dreht sie in Schritten von 90 Grad!&lt;br/&gt;Mit einem Mausklick und der &lt;b&gt;Alt&lt;/b&gt;-Taste legen Sie die Schnittebene auf die Fläche eines beliebigen Objekts.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Models that contain multiple disjoint surfaces can be decomposed, i.e. split into individual objects.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Modelle aus mehreren getrennten Flächen lassen sich zerlegen, d. h. in einzelne Objekte aufteilen.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;You can select the desired dual extruder mode from the list.&lt;br/&gt;&lt;br/&gt;- With &lt;i&gt;&lt;u&gt;Dual Extruder Mode&lt;/u&gt;&lt;/i&gt; you can assign an extruder for each object in the project.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Support Mode&lt;/u&gt;&lt;/i&gt; lets you select one of the extruders to create the support bars.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Parallel Mode&lt;/u&gt;&lt;/i&gt; duplicates the objects and prints them simultaneously with the specified shift.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Mirror Mode&lt;/u&gt;&lt;/i&gt; duplicates and mirrors the objects, and prints them simultaneously.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Backup Mode&lt;/u&gt;&lt;/i&gt; helps in case of irresolvable clogging by using the second head as backup.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Wählen Sie den gewünschten Zwei-Extruder-Modus aus der Liste.&lt;br/&gt;&lt;br/&gt;- Im &lt;i&gt;&lt;u&gt;Zwei-Extruder-Modus&lt;/u&gt;&lt;/i&gt; weisen Sie jedem Objekt des Projekts einen Extruder zu.&lt;br/&gt;- Im &lt;i&gt;&lt;u&gt;Stützmodus&lt;/u&gt;&lt;/i&gt; wählen Sie einen der Extruder für die Stützstäbe.&lt;br/&gt;- Der &lt;i&gt;&lt;u&gt;Parallelmodus&lt;/u&gt;&lt;/i&gt; verdoppelt die Objekte und druckt sie gleichzeitig mit dem angegebenen Versatz.&lt;br/&gt;- Der &lt;i&gt;&lt;u&gt;Spiegelmodus&lt;/u&gt;&lt;/i&gt; verdoppelt und spiegelt die Objekte und druckt sie gleichzeitig.&lt;br/&gt;- Der &lt;i&gt;&lt;u&gt;Reservemodus&lt;/u&gt;&lt;/i&gt; hilft bei nicht behebbarer Verstopfung, indem er den zweiten Kopf als Reserve nutzt.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
</TS>
