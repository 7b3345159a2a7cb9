<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>BedCheck</name>
    <message>
        <source>beyond its left edge</source>
        <translation>über seinen linken Rand hinaus</translation>
    </message>
    <message>
        <source>beyond its right edge</source>
        <translation>über seinen rechten Rand hinaus</translation>
    </message>
    <message>
        <source>beyond its back edge</source>
        <translation>über seinen hinteren Rand hinaus</translation>
    </message>
    <message>
        <source>beyond its front edge</source>
        <translation>über seinen vorderen Rand hinaus</translation>
    </message>
    <message>
        <source>above the printer&apos;s height</source>
        <translation>über der Höhe des Druckers</translation>
    </message>
    <message>
        <source>below the bed&apos;s surface</source>
        <translation>unter der Oberfläche des Druckbetts</translation>
    </message>
    <message>
        <source>left</source>
        <translation>linken</translation>
    </message>
    <message>
        <source>right</source>
        <translation>rechten</translation>
    </message>
    <message>
        <source>back</source>
        <translation>hinteren</translation>
    </message>
    <message>
        <source>front</source>
        <translation>vorderen</translation>
    </message>
    <message>
        <source>the models lie off the bed</source>
        <translation>die Modelle liegen außerhalb des Druckbetts</translation>
    </message>
    <message>
        <source>the skirt lies off the bed</source>
        <translation>der Skirt liegt außerhalb des Druckbetts</translation>
    </message>
    <message>
        <source>the brim lies off the bed</source>
        <translation>der Brim liegt außerhalb des Druckbetts</translation>
    </message>
    <message>
        <source>the raft lies off the bed</source>
        <translation>der Raft liegt außerhalb des Druckbetts</translation>
    </message>
    <message>
        <source>the prime pillar lies off the bed</source>
        <translation>die Vorfüllsäule liegt außerhalb des Druckbetts</translation>
    </message>
    <message>
        <source>switch the skirt off (SkirtEnable), or give it fewer loops (SkirtMinCount, SkirtMinLength) or a smaller offset (SkirtOffset)</source>
        <translation>den Skirt ausschalten (SkirtEnable) oder ihm weniger Schleifen (SkirtMinCount, SkirtMinLength) oder einen kleineren Versatz (SkirtOffset) geben</translation>
    </message>
    <message>
        <source>switch the brim off (BrimEnable) or give it fewer loops (BrimCount)</source>
        <translation>den Brim ausschalten (BrimEnable) oder ihm weniger Schleifen geben (BrimCount)</translation>
    </message>
    <message>
        <source>switch the raft off (RaftEnable) or give it a smaller offset (RaftOffset)</source>
        <translation>den Raft ausschalten (RaftEnable) oder ihm einen kleineren Versatz geben (RaftOffset)</translation>
    </message>
    <message>
        <source>switch the pillar off (HasPillar)</source>
        <translation>die Säule ausschalten (HasPillar)</translation>
    </message>
    <message>
        <source>%1 mm %2</source>
        <translation>%1 mm %2</translation>
    </message>
    <message>
        <source>%1 mm away from the %2 edge</source>
        <translation>%1 mm vom %2 Rand weg</translation>
    </message>
    <message>
        <source>move the models %1</source>
        <translation>die Modelle %1 verschieben</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>, or </source>
        <translation>, oder </translation>
    </message>
    <message>
        <source>%1; on the %2 x %3 mm bed</source>
        <translation>%1; auf dem Druckbett von %2 x %3 mm</translation>
    </message>
    <message>
        <source>head %1&apos;s models lie beyond its reach</source>
        <translation>die Modelle von Kopf %1 liegen außerhalb seiner Reichweite</translation>
    </message>
    <message>
        <source>head %1&apos;s skirt lies beyond its reach</source>
        <translation>der Skirt von Kopf %1 liegt außerhalb seiner Reichweite</translation>
    </message>
    <message>
        <source>head %1&apos;s brim lies beyond its reach</source>
        <translation>der Brim von Kopf %1 liegt außerhalb seiner Reichweite</translation>
    </message>
    <message>
        <source>head %1&apos;s raft lies beyond its reach</source>
        <translation>der Raft von Kopf %1 liegt außerhalb seiner Reichweite</translation>
    </message>
    <message>
        <source>head %1&apos;s moves on the prime pillar lie beyond its reach</source>
        <translation>die Bewegungen von Kopf %1 an der Vorfüllsäule liegen außerhalb seiner Reichweite</translation>
    </message>
    <message>
        <source>give them to head %1</source>
        <translation>sie Kopf %1 zuweisen</translation>
    </message>
    <message>
        <source>let head %1 print it (SkirtHead)</source>
        <translation>ihn von Kopf %1 drucken lassen (SkirtHead)</translation>
    </message>
    <message>
        <source>let head %1 print it (BrimHead)</source>
        <translation>ihn von Kopf %1 drucken lassen (BrimHead)</translation>
    </message>
    <message>
        <source>let head %1 print it (RaftHead)</source>
        <translation>ihn von Kopf %1 drucken lassen (RaftHead)</translation>
    </message>
    <message>
        <source>no side of the models has room for it, so make them smaller or fewer</source>
        <translation>keine Seite der Modelle hat Platz für sie, also die Modelle verkleinern oder weniger drucken</translation>
    </message>
    <message>
        <source>no shift of the models helps: scale them down, print fewer copies or use a printer with a larger bed</source>
        <translation>kein Verschieben der Modelle hilft: sie verkleinern, weniger Kopien drucken oder einen Drucker mit größerem Druckbett verwenden</translation>
    </message>
    <message>
        <source>%1, where head 1 reaches X %2 to %3 and head 2 X %4 to %5</source>
        <translation>%1, wobei Kopf 1 X %2 bis %3 erreicht und Kopf 2 X %4 bis %5</translation>
    </message>
    <message>
        <source>switch the skirt off (SkirtEnable)</source>
        <translation>den Skirt ausschalten (SkirtEnable)</translation>
    </message>
    <message>
        <source>switch the brim off (BrimEnable)</source>
        <translation>den Brim ausschalten (BrimEnable)</translation>
    </message>
    <message>
        <source>switch the raft off (RaftEnable)</source>
        <translation>den Raft ausschalten (RaftEnable)</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s models</source>
        <translation>die Kopie %1 mm weiter rechts trifft die Modelle von Kopf 1</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s skirt</source>
        <translation>die Kopie %1 mm weiter rechts trifft den Skirt von Kopf 1</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s brim</source>
        <translation>die Kopie %1 mm weiter rechts trifft den Brim von Kopf 1</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s raft</source>
        <translation>die Kopie %1 mm weiter rechts trifft den Raft von Kopf 1</translation>
    </message>
    <message>
        <source>set a Custom Parallel Distance of at least %1 mm</source>
        <translation>unter „Eigener Parallelabstand“ mindestens %1 mm einstellen</translation>
    </message>
    <message>
        <source>make the models smaller or fewer</source>
        <translation>die Modelle verkleinern oder weniger drucken</translation>
    </message>
    <message>
        <source>the models lie outside the part of the bed head 1 prints in</source>
        <translation>die Modelle liegen außerhalb des Bereichs, in dem Kopf 1 druckt</translation>
    </message>
    <message>
        <source>the skirt lies outside the part of the bed head 1 prints in</source>
        <translation>der Skirt liegt außerhalb des Bereichs, in dem Kopf 1 druckt</translation>
    </message>
    <message>
        <source>the brim lies outside the part of the bed head 1 prints in</source>
        <translation>der Brim liegt außerhalb des Bereichs, in dem Kopf 1 druckt</translation>
    </message>
    <message>
        <source>the raft lies outside the part of the bed head 1 prints in</source>
        <translation>der Raft liegt außerhalb des Bereichs, in dem Kopf 1 druckt</translation>
    </message>
    <message>
        <source>the prime pillar lies outside the part of the bed head 1 prints in</source>
        <translation>die Vorfüllsäule liegt außerhalb des Bereichs, in dem Kopf 1 druckt</translation>
    </message>
    <message>
        <source>move head %1&apos;s models %2</source>
        <translation>die Modelle von Kopf %1 %2 verschieben</translation>
    </message>
    <message>
        <source>%1, where Parallel Mode lets head 1 print in X %2 to %3 and head 2 prints its copy %4 mm to the right</source>
        <translation>%1, wobei Kopf 1 im Parallelmodus in X %2 bis %3 druckt und Kopf 2 seine Kopie %4 mm weiter rechts</translation>
    </message>
    <message>
        <source>%1, where Mirror mode lets head 1 print in X %2 to %3, so that head 2, printing the mirrored copy, stays at least %4 mm away</source>
        <translation>%1, wobei Kopf 1 im Spiegelmodus in X %2 bis %3 druckt, damit Kopf 2, der die gespiegelte Kopie druckt, mindestens %4 mm entfernt bleibt</translation>
    </message>
    <message>
        <source>%1, where Backup Mode lets head 1 print in X %2 to %3, which head 2 reaches as well</source>
        <translation>%1, wobei Kopf 1 im Reservemodus in X %2 bis %3 druckt, was auch Kopf 2 erreicht</translation>
    </message>
    <message>
        <source>move them towards the bed&apos;s centre, scale them down or print fewer copies</source>
        <translation>sie zur Mitte des Druckbetts hin verschieben, verkleinern oder weniger Kopien drucken</translation>
    </message>
    <message>
        <source>%1 mm beyond its round edge</source>
        <translation>%1 mm über seinen runden Rand hinaus</translation>
    </message>
    <message>
        <source>the raft lifts the models %1 mm above the printer&apos;s height (switch the raft off (RaftEnable) or make the models lower)</source>
        <translation>der Raft hebt die Modelle %1 mm über die Höhe des Druckers (den Raft ausschalten (RaftEnable) oder die Modelle niedriger machen)</translation>
    </message>
    <message>
        <source>the top of the models on the raft leaves %1 mm above it for the lift at the end: the printer is %2 mm tall</source>
        <translation>die Oberkante der Modelle auf dem Raft lässt darüber %1 mm für das Anheben am Ende: der Drucker ist %2 mm hoch</translation>
    </message>
    <message>
        <source>the top of the models leaves %1 mm above it for the lift at the end: the printer is %2 mm tall</source>
        <translation>die Oberkante der Modelle lässt darüber %1 mm für das Anheben am Ende: der Drucker ist %2 mm hoch</translation>
    </message>
    <message>
        <source>the head rises to %1 mm; make the models lower</source>
        <translation>der Kopf fährt bis auf %1 mm hoch; die Modelle niedriger machen</translation>
    </message>
    <message>
        <source>head 1 reaches no part of the bed: the heads stand %1 mm apart</source>
        <translation>Kopf 1 erreicht keinen Teil des Druckbetts: die Köpfe stehen %1 mm auseinander</translation>
    </message>
    <message>
        <source>Parallel Mode leaves head 1 no part of the bed to print in: head 2 prints its copy %1 mm to the right</source>
        <translation>im Parallelmodus bleibt Kopf 1 kein Bereich des Druckbetts zum Drucken: Kopf 2 druckt seine Kopie %1 mm weiter rechts</translation>
    </message>
    <message>
        <source>Mirror mode leaves head 1 no part of the bed to print in: the heads stand %1 mm apart</source>
        <translation>im Spiegelmodus bleibt Kopf 1 kein Bereich des Druckbetts zum Drucken: die Köpfe stehen %1 mm auseinander</translation>
    </message>
    <message>
        <source>Backup Mode leaves head 1 no part of the bed to print in: the heads stand %1 mm apart</source>
        <translation>im Reservemodus bleibt Kopf 1 kein Bereich des Druckbetts zum Drucken: die Köpfe stehen %1 mm auseinander</translation>
    </message>
    <message>
        <source>choose another dual-head mode</source>
        <translation>einen anderen Dual-Modus wählen</translation>
    </message>
    <message>
        <source>set a Custom Parallel Distance below %1 mm</source>
        <translation>unter „Eigener Parallelabstand“ weniger als %1 mm einstellen</translation>
    </message>
    <message>
        <source>head 2 cannot print its copy %1 mm to the right: the heads stand %2 mm apart</source>
        <translation>Kopf 2 kann seine Kopie nicht %1 mm weiter rechts drucken: die Köpfe stehen %2 mm auseinander</translation>
    </message>
    <message>
        <source>the models&apos; copy %1 mm to the right lies off the bed</source>
        <translation>die Kopie der Modelle %1 mm weiter rechts liegt außerhalb des Druckbetts</translation>
    </message>
    <message>
        <source>the skirt&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>die Kopie des Skirts %1 mm weiter rechts liegt außerhalb des Druckbetts</translation>
    </message>
    <message>
        <source>the brim&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>die Kopie des Brims %1 mm weiter rechts liegt außerhalb des Druckbetts</translation>
    </message>
    <message>
        <source>the raft&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>die Kopie des Rafts %1 mm weiter rechts liegt außerhalb des Druckbetts</translation>
    </message>
    <message>
        <source>the prime pillar&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>die Kopie der Vorfüllsäule %1 mm weiter rechts liegt außerhalb des Druckbetts</translation>
    </message>
    <message>
        <source>the head moves %1 mm %2</source>
        <translation>der Kopf fährt %1 mm %2</translation>
    </message>
    <message>
        <source>raise ZAdjust, now %1 mm</source>
        <translation>ZAdjust erhöhen, jetzt %1 mm</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Loading object file...</source>
        <translation>Objektdatei wird geladen...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Wird heruntergeladen...</translation>
    </message>
    <message>
        <source>Could not download %1: %2</source>
        <translation>%1 konnte nicht heruntergeladen werden: %2</translation>
    </message>
    <message>
        <source>nothing was received</source>
        <translation>es wurde nichts empfangen</translation>
    </message>
    <message>
        <source>Export object:</source>
        <translation>Objekt exportieren:</translation>
    </message>
    <message>
        <source>Export scene</source>
        <translation>Szene exportieren</translation>
    </message>
    <message>
        <source>Export selected objects</source>
        <translation>Ausgewählte Objekte exportieren</translation>
    </message>
    <message>
        <source>Objects can be exported as STL (.stl) or Wavefront OBJ (.obj) only, not as %1.</source>
        <translation>Objekte können nur als STL (.stl) oder Wavefront OBJ (.obj) exportiert werden, nicht als %1.</translation>
    </message>
</context>
<context>
    <name>Faces</name>
    <message>
        <source>Error loading picture.</source>
        <translation>Fehler beim Laden des Bildes.</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>The file type &quot;%1&quot; is not a mesh format that can be read.</source>
        <translation>Der Dateityp &quot;%1&quot; ist kein lesbares Netzformat.</translation>
    </message>
    <message numerus="yes">
        <source>Error loading picture. %1 x %2 pixels is above the limit of %n pixels.</source>
        <translation>
            <numerusform>Fehler beim Laden des Bildes. %1 x %2 Pixel überschreiten die Grenze von %n Pixel.</numerusform>
            <numerusform>Fehler beim Laden des Bildes. %1 x %2 Pixel überschreiten die Grenze von %n Pixeln.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>The project has been modified.</source>
        <translation>Das Projekt wurde geändert.</translation>
    </message>
    <message>
        <source>Do you want to save your changes?</source>
        <translation>Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Loading project file...</source>
        <translation>Projektdatei wird geladen...</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; is empty.</source>
        <translation>Die Projektdatei „%1“ ist leer.</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Saving project file...</source>
        <translation>Projektdatei wird gespeichert...</translation>
    </message>
    <message>
        <source>Cannot open the project &quot;%1&quot;: %2</source>
        <translation>Das Projekt &quot;%1&quot; kann nicht geöffnet werden: %2</translation>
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
        <source>GCode filename ... it&apos;s a placeholder for a very long filename.</source>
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
        <source>It appears on the printer&apos;s display when layer paused.</source>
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
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on an object&apos;s surface with &lt;b&gt;LMB&lt;/b&gt; to align it on the ground.&lt;br/&gt;Drag with &lt;b&gt;LMB&lt;/b&gt; to pick the target surface.&lt;br/&gt;Use &lt;b&gt;ALT&lt;/b&gt; to roll the object around the surface normal.&lt;br/&gt;Hold &lt;b&gt;SHIFT&lt;/b&gt; to toggle angle snap.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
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
    <message>
        <source>FrmMain</source>
        <translation>FrmMain</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Del all</source>
        <translation>Del all</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>Prev</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Render</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Ins after</source>
        <translation>Ins after</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Key duration</source>
        <translation>Key duration</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Unsaved GCode: </source>
        <translation>Ungespeicherter G-Code: </translation>
    </message>
    <message>
        <source>Multiply object</source>
        <translation>Objekt vervielfachen</translation>
    </message>
    <message>
        <source>Multiply objects</source>
        <translation>Objekte vervielfachen</translation>
    </message>
    <message>
        <source>How many total instances you want?</source>
        <translation>Wie viele Exemplare möchten Sie insgesamt?</translation>
    </message>
    <message>
        <source>Invalid number format.</source>
        <translation>Ungültiges Zahlenformat.</translation>
    </message>
    <message>
        <source>Can not multiply by negative numbers.</source>
        <translation>Mit negativen Zahlen kann nicht vervielfacht werden.</translation>
    </message>
    <message>
        <source>You are not connected to the internet!</source>
        <translation>Sie sind nicht mit dem Internet verbunden!</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Looks like Zyvane started for the first time.
Do you want to check for updates on application startup?</source>
        <translation>Zyvane wurde anscheinend zum ersten Mal gestartet.
Soll beim Programmstart nach Updates gesucht werden?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>These objects could not be split and stay as they were:</source>
        <translation>Diese Objekte ließen sich nicht aufteilen und bleiben unverändert:</translation>
    </message>
    <message>
        <source>GCode:</source>
        <translation>G-Code:</translation>
    </message>
    <message>
        <source>Project:</source>
        <translation>Projekt:</translation>
    </message>
    <message numerus="yes">
        <source>Can not make more than %n objects.</source>
        <translation>
            <numerusform>Es kann nicht mehr als %n Objekt erzeugt werden.</numerusform>
            <numerusform>Es können nicht mehr als %n Objekte erzeugt werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>unknown failure</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>There is no object to cut.</source>
        <translation>Es gibt kein Objekt zum Schneiden.</translation>
    </message>
    <message>
        <source>These objects were not cut and stay as they were:</source>
        <translation>Diese Objekte wurden nicht geschnitten und bleiben unverändert:</translation>
    </message>
    <message>
        <source>%1: the plane does not divide it into two parts</source>
        <translation>%1: Die Ebene teilt es nicht in zwei Teile</translation>
    </message>
    <message>
        <source>The support bars were removed, as every cut removes them; Undo (Ctrl+Z) brings them back.</source>
        <translation>Die Stützstäbe wurden entfernt, wie bei jedem Schnitt; Rückgängig (Strg+Z) stellt sie wieder her.</translation>
    </message>
</context>
<context>
    <name>FrmOptions</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>English (US)</source>
        <translation>English (US)</translation>
    </message>
    <message>
        <source>Magyar (HU)</source>
        <translation>Magyar (HU)</translation>
    </message>
    <message>
        <source>Pусский</source>
        <translation>Pусский</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Español (Próximamente)</source>
        <translation>Español (Próximamente)</translation>
    </message>
    <message>
        <source>Nederlands (Binnenkort beschikbaar)</source>
        <translation>Nederlands (Binnenkort beschikbaar)</translation>
    </message>
    <message>
        <source>Türk (Çok yakında)</source>
        <translation>Türk (Çok yakında)</translation>
    </message>
    <message>
        <source>Internet usage</source>
        <translation>Internetnutzung</translation>
    </message>
    <message>
        <source>Check for updates on startup</source>
        <translation>Beim Start nach Updates suchen</translation>
    </message>
    <message>
        <source>Check for updates now</source>
        <translation>Jetzt nach Updates suchen</translation>
    </message>
    <message>
        <source>Share usage statistics to help improve Zyvane</source>
        <translation>Nutzungsstatistik senden, um Zyvane zu verbessern</translation>
    </message>
    <message>
        <source>Slicer CPU usage</source>
        <translation>CPU-Nutzung des Slicers</translation>
    </message>
    <message>
        <source>Maximum number of cores</source>
        <translation>Höchstzahl der Kerne</translation>
    </message>
    <message>
        <source>Thread priority</source>
        <translation>Thread-Priorität</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Panel alignment</source>
        <translation>Ausrichtung der Leisten</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Autohide</source>
        <translation>Auto-Ausblenden</translation>
    </message>
    <message>
        <source>Disable &quot;The generated GCode is outside the work area&quot; pop-up window</source>
        <translation>Hinweisfenster „Der erzeugte G-Code liegt außerhalb des Arbeitsbereichs“ abschalten</translation>
    </message>
    <message>
        <source>File handling</source>
        <translation>Dateiverwaltung</translation>
    </message>
    <message>
        <source>GCode file extensions</source>
        <translation>G-Code-Dateiendungen</translation>
    </message>
    <message>
        <source>gcode; gco</source>
        <translation>gcode; gco</translation>
    </message>
    <message>
        <source>Semicolon separated list. Example: &quot;gcode; gco&quot;. First extension is used for saving.</source>
        <translation>Durch Semikolon getrennte Liste, z. B. „gcode; gco“. Die erste Endung wird zum Speichern verwendet.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Standardwerte</translation>
    </message>
    <message>
        <source>Sliced GCode filename prefix</source>
        <translation>Präfix des G-Code-Dateinamens</translation>
    </message>
    <message>
        <source>suffix</source>
        <translation>Suffix</translation>
    </message>
    <message>
        <source>Remember different paths for each file types (project/model/gcode).</source>
        <translation>Für jeden Dateityp (Projekt/Modell/G-Code) einen eigenen Pfad merken.</translation>
    </message>
    <message>
        <source>Ignore unknown gcode</source>
        <translation>Unbekannten G-Code ignorieren</translation>
    </message>
    <message>
        <source>Import slicer presets of 1.14</source>
        <translation>Slicer-Profile von 1.14 importieren</translation>
    </message>
    <message>
        <source>Associated file types</source>
        <translation>Verknüpfte Dateitypen</translation>
    </message>
    <message>
        <source>*.zvprj</source>
        <translation>*.zvprj</translation>
    </message>
    <message>
        <source>Zyvane project</source>
        <translation>Zyvane-Projekt</translation>
    </message>
    <message>
        <source>*.zvsp</source>
        <translation>*.zvsp</translation>
    </message>
    <message>
        <source>Zyvane slicer preset</source>
        <translation>Zyvane-Slicer-Profil</translation>
    </message>
    <message>
        <source>*.stl</source>
        <translation>*.stl</translation>
    </message>
    <message>
        <source>3d model file</source>
        <translation>3D-Modelldatei</translation>
    </message>
    <message>
        <source>*.obj</source>
        <translation>*.obj</translation>
    </message>
    <message>
        <source>*.3mf</source>
        <translation>*.3mf</translation>
    </message>
    <message>
        <source>*.gco</source>
        <translation>*.gco</translation>
    </message>
    <message>
        <source>GCode file</source>
        <translation>G-Code-Datei</translation>
    </message>
    <message>
        <source>Associate
now!</source>
        <translation>Jetzt
verknüpfen!</translation>
    </message>
    <message>
        <source>Note that you can&apos;t remove existing associations.</source>
        <translation>Bestehende Verknüpfungen können nicht entfernt werden.</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Grafik</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Extra Small</source>
        <translation>Sehr klein</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Extra Large</source>
        <translation>Sehr groß</translation>
    </message>
    <message>
        <source>Rendering API</source>
        <translation>Grafikschnittstelle</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Select rendering API on program startup.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Auto&lt;/span&gt;: The program (Qt) will chose the best API based on the current OpenGL capabilities. Probably it will chose OpenGL.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;OpenGL&lt;/span&gt;: Delivers best performance and graphics quality. Recommended for AMD and NVidia GPUs.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Direct3D&lt;/span&gt;: It will run on a wider range of GPUs. Accessing Direct3D through the ANGLE project. Only &quot;legacy&quot; object display mode and &quot;legacy&amp;compressed&quot; gcode display modes are supported.&lt;br/&gt;&lt;br/&gt;Hint: If something&apos;s wrong, make sure you&apos;re using the latest drivers of your GPU.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;MAC&lt;/span&gt;: This setting have no effect. OpenGL is used.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Wählt die Grafikschnittstelle beim Programmstart.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Auto&lt;/span&gt;: Das Programm (Qt) wählt anhand der vorhandenen OpenGL-Fähigkeiten die beste Schnittstelle, meist OpenGL.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;OpenGL&lt;/span&gt;: Bietet die beste Leistung und Bildqualität. Empfohlen für Grafikkarten von AMD und NVidia.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Direct3D&lt;/span&gt;: Läuft auf mehr Grafikkarten; Direct3D wird über das ANGLE-Projekt angesprochen. Nur die Objektdarstellung „legacy“ und die G-Code-Darstellungen „legacy&amp;compressed“ werden unterstützt.&lt;br/&gt;&lt;br/&gt;Tipp: Wenn etwas nicht stimmt, prüfen Sie, ob die neuesten Treiber Ihrer Grafikkarte installiert sind.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;MAC&lt;/span&gt;: Diese Einstellung hat keine Wirkung. Es wird OpenGL verwendet.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>OpenGL</source>
        <translation>OpenGL</translation>
    </message>
    <message>
        <source>Legacy</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Object viewer</source>
        <translation>Objektansicht</translation>
    </message>
    <message>
        <source>Mark objects outside the workarea</source>
        <translation>Objekte außerhalb des Arbeitsbereichs markieren</translation>
    </message>
    <message>
        <source>Show backfaces</source>
        <translation>Rückseiten zeigen</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Environment mapping</source>
        <translation>Umgebungsabbildung</translation>
    </message>
    <message>
        <source>Zuzor shader</source>
        <translation>Zuzor-Shader</translation>
    </message>
    <message>
        <source>GCode viewer</source>
        <translation>G-Code-Ansicht</translation>
    </message>
    <message>
        <source>Environment mapping (Legacy mode only)</source>
        <translation>Umgebungsabbildung (nur klassisch)</translation>
    </message>
    <message>
        <source>Graphics system information</source>
        <translation>Informationen zum Grafiksystem</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>grSegTypeColors</source>
        <translation>grSegTypeColors</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Grayed</source>
        <translation>Ausgegraut</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>Perimeter</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Schleife</translation>
    </message>
    <message>
        <source>HShell</source>
        <translation>H-Hülle</translation>
    </message>
    <message>
        <source>Infill</source>
        <translation>Füllung</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Stützen</translation>
    </message>
    <message>
        <source>SoftSupport</source>
        <translation>Weiche Stützen</translation>
    </message>
    <message>
        <source>SupportTouch</source>
        <translation>Stützkontakt</translation>
    </message>
    <message>
        <source>Skirt</source>
        <translation>Skirt</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>Raft</translation>
    </message>
    <message>
        <source>OuterHair</source>
        <translation>Äußere Haarlinie</translation>
    </message>
    <message>
        <source>InnerHair</source>
        <translation>Innere Haarlinie</translation>
    </message>
    <message>
        <source>Pillar</source>
        <translation>Säule</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Leerfahrt</translation>
    </message>
    <message>
        <source>grExtrusionRateColors</source>
        <translation>grExtrusionRateColors</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>grFeedRateColors</source>
        <translation>grFeedRateColors</translation>
    </message>
    <message>
        <source>grToolHead</source>
        <translation>grToolHead</translation>
    </message>
    <message>
        <source>T0</source>
        <translation>T0</translation>
    </message>
    <message>
        <source>T1</source>
        <translation>T1</translation>
    </message>
    <message>
        <source>T2</source>
        <translation>T2</translation>
    </message>
    <message>
        <source>T3</source>
        <translation>T3</translation>
    </message>
    <message>
        <source>T4</source>
        <translation>T4</translation>
    </message>
    <message>
        <source>T5</source>
        <translation>T5</translation>
    </message>
    <message>
        <source>T6</source>
        <translation>T6</translation>
    </message>
    <message>
        <source>T7</source>
        <translation>T7</translation>
    </message>
    <message>
        <source>Save to Clipboard</source>
        <translation>In Zwischenablage</translation>
    </message>
    <message>
        <source>Load from Clipboard</source>
        <translation>Aus Zwischenablage</translation>
    </message>
    <message>
        <source>Load Defaults</source>
        <translation>Standard laden</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Drucker</translation>
    </message>
    <message>
        <source>Printer presets</source>
        <translation>Druckerprofile</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Width (X)</source>
        <translation>Breite (X)</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Depth (Y)</source>
        <translation>Tiefe (Y)</translation>
    </message>
    <message>
        <source>Height (Z)</source>
        <translation>Höhe (Z)</translation>
    </message>
    <message>
        <source>Coordinate system</source>
        <translation>Koordinatensystem</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Ursprung</translation>
    </message>
    <message>
        <source>+ Direction</source>
        <translation>+ Richtung</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Versatz</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Front Left corner</source>
        <translation>Ecke vorne links</translation>
    </message>
    <message>
        <source>Circular platform</source>
        <translation>Runde Plattform</translation>
    </message>
    <message>
        <source>0,0 position on bed is at </source>
        <translation>Position 0,0 auf dem Druckbett liegt </translation>
    </message>
    <message>
        <source>GCode Header</source>
        <translation>Start-G-Code</translation>
    </message>
    <message>
        <source>Change Icon...</source>
        <translation>Symbol ändern...</translation>
    </message>
    <message>
        <source>GCode Footer</source>
        <translation>End-G-Code</translation>
    </message>
    <message>
        <source>Dual Extruder</source>
        <translation>Zwei Extruder</translation>
    </message>
    <message>
        <source>Work area offset</source>
        <translation>Versatz des Arbeitsbereichs</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;You can select if the printer has dual extruder&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Hier legen Sie fest, ob der Drucker zwei Extruder hat&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Filament price/meter</source>
        <translation>Filamentpreis/Meter</translation>
    </message>
    <message>
        <source>Specify in the form &quot;name1=price1; name2=price2;...&quot;</source>
        <translation>Im Format „name1=preis1; name2=preis2;...“ angeben</translation>
    </message>
    <message>
        <source>PLA=0.091; ABS=0.075; PVA=0.15</source>
        <translation>PLA=0.091; ABS=0.075; PVA=0.15</translation>
    </message>
    <message>
        <source>GCode viewer acceleration estimation</source>
        <translation>Beschleunigungsschätzung der G-Code-Ansicht</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;When a GCode is loaded, this option will estimate accelerated/decelerated times (unless the GCode already sliced with embedded acceleration).&lt;/p&gt;&lt;p&gt;The acceleration simulation takes significantly more processing time, &apos;though.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Beim Laden eines G-Codes schätzt diese Option die Zeiten für Beschleunigen und Abbremsen (außer wenn der G-Code bereits mit eingebetteter Beschleunigung gesliced wurde).&lt;/p&gt;&lt;p&gt;Die Simulation der Beschleunigung kostet allerdings deutlich mehr Rechenzeit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Max acceleration</source>
        <translation>Max. Beschleunigung</translation>
    </message>
    <message>
        <source> mm/s^2</source>
        <translation> mm/s^2</translation>
    </message>
    <message>
        <source>Corner coefficient</source>
        <translation>Eckenkoeffizient</translation>
    </message>
    <message>
        <source>Min speed</source>
        <translation>Min. Geschw.</translation>
    </message>
    <message>
        <source> mm/s</source>
        <translation> mm/s</translation>
    </message>
    <message>
        <source>Time step</source>
        <translation>Zeitschritt</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Zyvane version x.y</source>
        <translation>Zyvane Version x.y</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>In order to use the selected Rendering API, You must restart the application.</source>
        <translation>Um die gewählte Grafikschnittstelle zu verwenden, müssen Sie die Anwendung neu starten.</translation>
    </message>
    <message>
        <source>In order to use the selected Font Size, You must restart the application.</source>
        <translation>Um die gewählte Schriftgröße zu verwenden, müssen Sie die Anwendung neu starten.</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>Aktuelle Version</translation>
    </message>
    <message>
        <source>No slicer presets of version 1.14 could be read.</source>
        <translation>Es konnten keine Slicer-Profile der Version 1.14 gelesen werden.</translation>
    </message>
    <message numerus="yes">
        <source>%n slicer preset(s) of version 1.14 imported.</source>
        <translation>
            <numerusform>%n Slicer-Profil der Version 1.14 importiert.</numerusform>
            <numerusform>%n Slicer-Profile der Version 1.14 importiert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Segment Type Colors</source>
        <translation>Farben nach Segmenttyp</translation>
    </message>
    <message>
        <source>Extrusion Rate Colors</source>
        <translation>Farben nach Extrusionsrate</translation>
    </message>
    <message>
        <source>Feed Rate Colors</source>
        <translation>Farben nach Vorschub</translation>
    </message>
    <message>
        <source>Tool Head Colors</source>
        <translation>Farben nach Druckkopf</translation>
    </message>
</context>
<context>
    <name>FrmSlicer</name>
    <message>
        <source>Slice</source>
        <translation>Slicen</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Switch to Easy mode</source>
        <translation>Zum einfachen Modus</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Load Defaults</source>
        <translation>Standard laden</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Hints</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>Grundlagen</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Extrusion Width</source>
        <translation>Extrusionsbreite</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Layer Height</source>
        <translation>Schichthöhe</translation>
    </message>
    <message>
        <source>Draw Speed</source>
        <translation>Druckgeschw.</translation>
    </message>
    <message>
        <source> mm/s</source>
        <translation> mm/s</translation>
    </message>
    <message>
        <source>Extruder</source>
        <translation>Extruder</translation>
    </message>
    <message>
        <source>Filament Diameter</source>
        <translation>Filamentdurchmesser</translation>
    </message>
    <message>
        <source>Flow Adjust</source>
        <translation>Flussanpassung</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Vertical Shell</source>
        <translation>Vertikale Hülle</translation>
    </message>
    <message>
        <source>Loop Count</source>
        <translation>Anzahl Schleifen</translation>
    </message>
    <message numerus="yes">
        <source> loops</source>
        <translation>
            <numerusform> Schleife</numerusform>
            <numerusform> Schleifen</numerusform>
        </translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Dicke</translation>
    </message>
    <message>
        <source>VS_hthick</source>
        <translation>VS_hthick</translation>
    </message>
    <message>
        <source>Lock H and V Shell Thickness</source>
        <translation>Dicke der H- und V-Hülle koppeln</translation>
    </message>
    <message>
        <source>Lock or unlock vertical and horizontal shell thickness</source>
        <translation>Dicke der vertikalen und horizontalen Hülle koppeln oder entkoppeln</translation>
    </message>
    <message>
        <source>Vertical Shell Offset</source>
        <translation>Versatz der vert. Hülle</translation>
    </message>
    <message>
        <source>Perimeter Width</source>
        <translation>Perimeterbreite</translation>
    </message>
    <message>
        <source>Perimeter Speed</source>
        <translation>Perimetergeschwindigkeit</translation>
    </message>
    <message>
        <source>Loop Density/Width</source>
        <translation>Schleifendichte/-breite</translation>
    </message>
    <message>
        <source>Loop/Infill Overlap</source>
        <translation>Schleifen/Füllung-Überlappung</translation>
    </message>
    <message>
        <source> EW</source>
        <translation> EW</translation>
    </message>
    <message>
        <source>Path Smoothing</source>
        <translation>Pfadglättung</translation>
    </message>
    <message>
        <source>Fix winding errors</source>
        <translation>Windungsfehler beheben</translation>
    </message>
    <message>
        <source>Top/Bottom Shell</source>
        <translation>Deck-/Bodenhülle</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Parallel lines</source>
        <translation>Parallele Linien</translation>
    </message>
    <message>
        <source>Concentric</source>
        <translation>Konzentrisch</translation>
    </message>
    <message>
        <source>Top/Bottom Layers</source>
        <translation>Deck-/Bodenschichten</translation>
    </message>
    <message>
        <source>Number of Top shell layers</source>
        <translation>Anzahl der Deckschichten</translation>
    </message>
    <message>
        <source>Number of bottom shell layers</source>
        <translation>Anzahl der Bodenschichten</translation>
    </message>
    <message>
        <source>Lock or unlock top and bottom shell layer count values</source>
        <translation>Anzahl der Deck- und Bodenschichten koppeln oder entkoppeln</translation>
    </message>
    <message>
        <source>HShell thickness</source>
        <translation>Dicke der H-Hülle</translation>
    </message>
    <message>
        <source>Density/Width</source>
        <translation>Dichte/Breite</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Min.Line Length</source>
        <translation>Min. Linienlänge</translation>
    </message>
    <message>
        <source>ZigZag Optimization</source>
        <translation>Zickzack-Optimierung</translation>
    </message>
    <message>
        <source>Angle/Increment</source>
        <translation>Winkel/Schritt</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Enable Micro-Travels</source>
        <translation>Mikro-Leerfahrten</translation>
    </message>
    <message>
        <source>Infill</source>
        <translation>Füllung</translation>
    </message>
    <message>
        <source>Square grid</source>
        <translation>Quadratgitter</translation>
    </message>
    <message>
        <source>Triangle grid</source>
        <translation>Dreiecksgitter</translation>
    </message>
    <message>
        <source>45 degree</source>
        <translation>45 Grad</translation>
    </message>
    <message>
        <source>36 degree</source>
        <translation>36 Grad</translation>
    </message>
    <message>
        <source>30 degree</source>
        <translation>30 Grad</translation>
    </message>
    <message>
        <source>Vase Mode</source>
        <translation>Vasenmodus</translation>
    </message>
    <message>
        <source>Spiralize</source>
        <translation>Spiralisieren</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>Islands</source>
        <translation>Inseln</translation>
    </message>
    <message>
        <source>Perimeter Gap</source>
        <translation>Perimeterabstand</translation>
    </message>
    <message>
        <source>LeadIn/Out Length</source>
        <translation>Ein-/Auslauflänge</translation>
    </message>
    <message>
        <source>LeadIn/Out Angle</source>
        <translation>Ein-/Auslaufwinkel</translation>
    </message>
    <message>
        <source>Enable LeadOut Wipe</source>
        <translation>Wischen beim Auslauf</translation>
    </message>
    <message>
        <source>Entry Direction</source>
        <translation>Eintrittsrichtung</translation>
    </message>
    <message>
        <source>Don&apos;t care</source>
        <translation>Beliebig</translation>
    </message>
    <message>
        <source>Random position</source>
        <translation>Zufällige Position</translation>
    </message>
    <message>
        <source>North</source>
        <translation>Norden</translation>
    </message>
    <message>
        <source>South</source>
        <translation>Süden</translation>
    </message>
    <message>
        <source>East</source>
        <translation>Osten</translation>
    </message>
    <message>
        <source>West</source>
        <translation>Westen</translation>
    </message>
    <message>
        <source>Spinning</source>
        <translation>Drehend</translation>
    </message>
    <message>
        <source>Entry Direction Weights</source>
        <translation>Gewichte der Eintrittsrichtung</translation>
    </message>
    <message>
        <source>Facing Towards Entry Dir.</source>
        <translation>Zur Eintrittsrichtung</translation>
    </message>
    <message>
        <source>Proper Corner Angle</source>
        <translation>Passender Eckwinkel</translation>
    </message>
    <message>
        <source>Near to Previous Point</source>
        <translation>Nah am letzten Punkt</translation>
    </message>
    <message>
        <source>Drawing Order</source>
        <translation>Zeichenreihenfolge</translation>
    </message>
    <message>
        <source>Warmup Fill</source>
        <translation>Aufwärmfüllung</translation>
    </message>
    <message>
        <source>Alternating Loop Direction</source>
        <translation>Wechselnde Schleifenrichtung</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Stützen</translation>
    </message>
    <message>
        <source>Support Width</source>
        <translation>Stützbreite</translation>
    </message>
    <message>
        <source>Soft Support Width</source>
        <translation>Breite weicher Stützen</translation>
    </message>
    <message>
        <source>Speed Multiply</source>
        <translation>Geschw.-Faktor</translation>
    </message>
    <message>
        <source>Speeds</source>
        <translation>Geschwindigkeiten</translation>
    </message>
    <message>
        <source>Travel Speed</source>
        <translation>Leerfahrtgeschw.</translation>
    </message>
    <message>
        <source>Vertical Speed</source>
        <translation>Vertikalgeschw.</translation>
    </message>
    <message>
        <source>Retract/Prime Speed</source>
        <translation>Rückzug/Vorfüllen</translation>
    </message>
    <message>
        <source>Minimum Island Time</source>
        <translation>Min. Inselzeit</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Minimum Layer Time</source>
        <translation>Min. Schichtzeit</translation>
    </message>
    <message>
        <source>Minimum Draw Speed</source>
        <translation>Min. Druckgeschw.</translation>
    </message>
    <message>
        <source>Far Travel</source>
        <translation>Weite Leerfahrt</translation>
    </message>
    <message>
        <source>Elevation (Z-Hop)</source>
        <translation>Anheben (Z-Hop)</translation>
    </message>
    <message>
        <source>Retract Length</source>
        <translation>Rückzugslänge</translation>
    </message>
    <message>
        <source>Prime Length</source>
        <translation>Vorfülllänge</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Schwelle</translation>
    </message>
    <message>
        <source>Crossing Perimeters</source>
        <translation>Perimeter kreuzen</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Use Threshold</source>
        <translation>Mit Schwelle</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message>
        <source>Avoiding Crossing</source>
        <translation>Kreuzen vermeiden</translation>
    </message>
    <message>
        <source>Connecting Different Types</source>
        <translation>Verbinden versch. Typen</translation>
    </message>
    <message>
        <source>Connecting Same Types</source>
        <translation>Verbinden gleicher Typen</translation>
    </message>
    <message>
        <source>Avoid Crossing Perimeters</source>
        <translation>Perimeter nicht kreuzen</translation>
    </message>
    <message>
        <source>Island Hopping</source>
        <translation>Inselwechsel</translation>
    </message>
    <message>
        <source>Straight</source>
        <translation>Gerade</translation>
    </message>
    <message>
        <source>Shortest</source>
        <translation>Kürzeste</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Ausgewogen</translation>
    </message>
    <message>
        <source>Evasion Threshold</source>
        <translation>Ausweichschwelle</translation>
    </message>
    <message>
        <source>Foundation</source>
        <translation>Fundament</translation>
    </message>
    <message>
        <source>First layer</source>
        <translation>Erste Schicht</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Extr. Adj.</source>
        <translation>Extr.-Anp.</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Z Adjust</source>
        <translation>Z-Korrektur</translation>
    </message>
    <message>
        <source>Skirt</source>
        <translation>Skirt</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Versatz</translation>
    </message>
    <message>
        <source>Min. Length</source>
        <translation>Min. Länge</translation>
    </message>
    <message>
        <source>Min. Count</source>
        <translation>Min. Anzahl</translation>
    </message>
    <message>
        <source>Brim</source>
        <translation>Brim</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>Raft</translation>
    </message>
    <message>
        <source>Load PLA Config</source>
        <translation>PLA-Konfig. laden</translation>
    </message>
    <message>
        <source>Load ABS PerfBoard Config</source>
        <translation>ABS-Lochraster-Konfig. laden</translation>
    </message>
    <message>
        <source>Raise 1st Object Layer</source>
        <translation>1. Objektschicht anheben</translation>
    </message>
    <message>
        <source>Only Under Support</source>
        <translation>Nur unter Stützen</translation>
    </message>
    <message>
        <source>Insert before</source>
        <translation>Davor einfügen</translation>
    </message>
    <message>
        <source>Insert after</source>
        <translation>Danach einfügen</translation>
    </message>
    <message>
        <source>Load Example Table</source>
        <translation>Beispieltabelle laden</translation>
    </message>
    <message>
        <source>Fan Speed</source>
        <translation>Lüftergeschw.</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Disable Fan on First </source>
        <translation>Lüfter aus in den ersten </translation>
    </message>
    <message numerus="yes">
        <source> layers</source>
        <translation>
            <numerusform> Schicht</numerusform>
            <numerusform> Schichten</numerusform>
        </translation>
    </message>
    <message>
        <source>Fan 2 Speed</source>
        <translation>Lüfter 2 Geschw.</translation>
    </message>
    <message>
        <source>Heating</source>
        <translation>Heizen</translation>
    </message>
    <message>
        <source>Bed Temperature</source>
        <translation>Betttemperatur</translation>
    </message>
    <message>
        <source> °C</source>
        <translation> °C</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Warten</translation>
    </message>
    <message>
        <source>Head Temperature</source>
        <translation>Kopftemperatur</translation>
    </message>
    <message>
        <source>Head 2 Temperature</source>
        <translation>Temperatur Kopf 2</translation>
    </message>
    <message>
        <source>Head 1 Standby</source>
        <translation>Kopf 1 Bereitschaft</translation>
    </message>
    <message>
        <source>Head 2 Standby</source>
        <translation>Kopf 2 Bereitschaft</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Reihenfolge</translation>
    </message>
    <message>
        <source>Bed first</source>
        <translation>Erst Bett</translation>
    </message>
    <message>
        <source>Head first</source>
        <translation>Erst Kopf</translation>
    </message>
    <message>
        <source>Heat up Simultaneously</source>
        <translation>Gleichzeitig heizen</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Should the heating remains on after the printing is finished&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ob die Heizung nach dem Druck eingeschaltet bleiben soll&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Leave the Heat on</source>
        <translation>Heizung anlassen</translation>
    </message>
    <message>
        <source>GCode</source>
        <translation>G-Code</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Start-Code</translation>
    </message>
    <message>
        <source>Footer</source>
        <translation>End-Code</translation>
    </message>
    <message>
        <source>LayerScript</source>
        <translation>Schichtskript</translation>
    </message>
    <message>
        <source>GCode options</source>
        <translation>G-Code-Optionen</translation>
    </message>
    <message>
        <source>Use G1 for Travels (Instead of G0)</source>
        <translation>G1 für Leerfahrten (statt G0)</translation>
    </message>
    <message>
        <source>Display Progress% (M73)</source>
        <translation>Fortschritt in % (M73)</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Startup Extrude</source>
        <translation>Start-Extrusion</translation>
    </message>
    <message>
        <source>GCode Postprocessing</source>
        <translation>G-Code-Nachbearbeitung</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>Beschleunigung</translation>
    </message>
    <message>
        <source>Max Acceleration</source>
        <translation>Max. Beschleunigung</translation>
    </message>
    <message>
        <source> mm/s^2</source>
        <translation> mm/s^2</translation>
    </message>
    <message>
        <source>Corner Coefficient</source>
        <translation>Eckenkoeffizient</translation>
    </message>
    <message>
        <source>Min Speed</source>
        <translation>Min. Geschw.</translation>
    </message>
    <message>
        <source>Time Step</source>
        <translation>Zeitschritt</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Disable Orvex&apos;s Acceleration</source>
        <translation>Orvex-Beschleunigung aus</translation>
    </message>
    <message>
        <source>Dual Extruder</source>
        <translation>Zwei Extruder</translation>
    </message>
    <message>
        <source>Head Change</source>
        <translation>Kopfwechsel</translation>
    </message>
    <message>
        <source>Head Change Strategy</source>
        <translation>Kopfwechsel-Strategie</translation>
    </message>
    <message>
        <source>Head 1 ➜ Head 2</source>
        <translation>Kopf 1 ➜ Kopf 2</translation>
    </message>
    <message>
        <source>Head 2 ➜ Head 1</source>
        <translation>Kopf 2 ➜ Kopf 1</translation>
    </message>
    <message>
        <source>Minimize Changes</source>
        <translation>Wenig Wechsel</translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation>Anheben</translation>
    </message>
    <message>
        <source>Exit Retract</source>
        <translation>Rückzug beim Verlassen</translation>
    </message>
    <message>
        <source>Enter Retract</source>
        <translation>Rückzug beim Eintritt</translation>
    </message>
    <message>
        <source>Enter Prime</source>
        <translation>Vorfüllen beim Eintritt</translation>
    </message>
    <message>
        <source>Use Wiper Strip</source>
        <translation>Abstreifer nutzen</translation>
    </message>
    <message>
        <source>Use Orvex&apos;s advanced head change</source>
        <translation>Orvex-Kopfwechsel (erweitert)</translation>
    </message>
    <message>
        <source>Head Preparation</source>
        <translation>Kopfvorbereitung</translation>
    </message>
    <message>
        <source>Prechange Extrusion</source>
        <translation>Extrusion vor Wechsel</translation>
    </message>
    <message>
        <source>Skirt Head</source>
        <translation>Kopf für Skirt</translation>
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
        <source>Brim Head</source>
        <translation>Kopf für Brim</translation>
    </message>
    <message>
        <source>Raft Head</source>
        <translation>Kopf für Raft</translation>
    </message>
    <message>
        <source>Support Mode</source>
        <translation>Stützmodus</translation>
    </message>
    <message>
        <source>Support Head</source>
        <translation>Kopf für Stützen</translation>
    </message>
    <message>
        <source>Support Strategy</source>
        <translation>Stützstrategie</translation>
    </message>
    <message>
        <source>Touch Only</source>
        <translation>Nur Kontakt</translation>
    </message>
    <message>
        <source>Full Support</source>
        <translation>Volle Stützen</translation>
    </message>
    <message>
        <source>Prime Pillar</source>
        <translation>Vorfüllsäule</translation>
    </message>
    <message>
        <source>Structure</source>
        <translation>Aufbau</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Cylinder</source>
        <translation>Zylinder</translation>
    </message>
    <message>
        <source>Cuboid</source>
        <translation>Quader</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Verarbeitung</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Füllung</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Massiv</translation>
    </message>
    <message>
        <source>Hollow</source>
        <translation>Hohl</translation>
    </message>
    <message>
        <source>Solid Layers</source>
        <translation>Massive Schichten</translation>
    </message>
    <message>
        <source>Minimum Prime</source>
        <translation>Min. Vorfüllen</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Max No. of Cores</source>
        <translation>Max. Kernanzahl</translation>
    </message>
    <message>
        <source>Thread Priority</source>
        <translation>Thread-Priorität</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Slice!</source>
        <translation>Slicen!</translation>
    </message>
    <message>
        <source>Head 1 Temperature</source>
        <translation>Temperatur Kopf 1</translation>
    </message>
    <message>
        <source>Enable Fan 1 Speed</source>
        <translation>Lüfter 1 Geschw. an</translation>
    </message>
    <message>
        <source>No hint available. (Most control elements have hints, just click on them!)</source>
        <translation>Kein Hinweis vorhanden. (Die meisten Bedienelemente haben Hinweise, klicken Sie einfach darauf!)</translation>
    </message>
    <message>
        <source>An internal error happened, the selected preset cannot be loaded!</source>
        <translation>Ein interner Fehler ist aufgetreten, das gewählte Profil kann nicht geladen werden!</translation>
    </message>
    <message>
        <source>Do you want to delete the preset &quot;%1&quot;?</source>
        <translation>Möchten Sie das Profil „%1“ löschen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Store Preset</source>
        <translation>Profil speichern</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>This preset name is reserved or contains invalid characters!</source>
        <translation>Dieser Profilname ist reserviert oder enthält ungültige Zeichen!</translation>
    </message>
    <message>
        <source>There is already a preset using this name.
Do you want to overwrite it?</source>
        <translation>Es gibt bereits ein Profil mit diesem Namen.
Möchten Sie es überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Auto Rename</source>
        <translation>Automatisch umbenennen</translation>
    </message>
    <message>
        <source>Your preset has been modified. Would you like to store your changes?</source>
        <translation>Ihr Profil wurde geändert. Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source>Store As</source>
        <translation>Speichern als</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Loop Count</source>
        <comment>perimeters of the wall</comment>
        <translation>Anzahl Perimeter</translation>
    </message>
    <message numerus="yes">
        <source> loops</source>
        <comment>perimeters of the wall</comment>
        <translation>
            <numerusform> Perimeter</numerusform>
            <numerusform> Perimeter</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n loops</source>
        <translation>
            <numerusform>%n Schleife</numerusform>
            <numerusform>%n Schleifen</numerusform>
        </translation>
    </message>
    <message>
        <source>The preset could not be written to &quot;%1&quot;: %2</source>
        <translation>Das Profil konnte nicht nach „%1“ geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>FrmSlicerSimple</name>
    <message>
        <source>Slice</source>
        <translation>Slicen</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Switch to Expert mode</source>
        <translation>Zum Expertenmodus</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Print quality</source>
        <translation>Druckqualität</translation>
    </message>
    <message>
        <source>Ultra</source>
        <translation>Ultra</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>PLA</source>
        <translation>PLA</translation>
    </message>
    <message>
        <source>ABS</source>
        <translation>ABS</translation>
    </message>
    <message>
        <source>PVA</source>
        <translation>PVA</translation>
    </message>
    <message>
        <source>Head 2 Material</source>
        <translation>Material Kopf 2</translation>
    </message>
    <message>
        <source>Automatically generate support</source>
        <translation>Stützen automatisch erzeugen</translation>
    </message>
    <message>
        <source>Add raft</source>
        <translation>Raft hinzufügen</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Slice!</source>
        <translation>Slicen!</translation>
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
    <name>GCodeDrawer</name>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Finish:</source>
        <translation>Ende:</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Leerfahrt</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Ende</translation>
    </message>
</context>
<context>
    <name>GlViewer</name>
    <message>
        <source>Drawing... %1 %</source>
        <translation>Wird gezeichnet... %1 %</translation>
    </message>
</context>
<context>
    <name>Hint</name>
    <message>
        <source>[perims-&gt;loops] -&gt; [fills]</source>
        <translation>[Perimeter-&gt;Schleifen] -&gt; [Füllungen]</translation>
    </message>
    <message>
        <source>[perims] -&gt; [fills, loops]</source>
        <translation>[Perimeter] -&gt; [Füllungen, Schleifen]</translation>
    </message>
    <message>
        <source>[perims] -&gt; [fills, loops, holes]</source>
        <translation>[Perimeter] -&gt; [Füllungen, Schleifen, Löcher]</translation>
    </message>
    <message>
        <source>[fills] -&gt; [loops-&gt;perims]</source>
        <translation>[Füllungen] -&gt; [Schleifen-&gt;Perimeter]</translation>
    </message>
    <message>
        <source>[fills] -&gt; [perims-&gt;loops]</source>
        <translation>[Füllungen] -&gt; [Perimeter-&gt;Schleifen]</translation>
    </message>
    <message>
        <source>[fills, loops] -&gt; [perims]</source>
        <translation>[Füllungen, Schleifen] -&gt; [Perimeter]</translation>
    </message>
    <message>
        <source>[fills, loops, holes] -&gt; [perims]</source>
        <translation>[Füllungen, Schleifen, Löcher] -&gt; [Perimeter]</translation>
    </message>
    <message>
        <source>[loops-&gt;perims] -&gt; [fills]</source>
        <translation>[Schleifen-&gt;Perimeter] -&gt; [Füllungen]</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Corner Coef&lt;/h2&gt;&lt;p&gt;Accel Corner Coef: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Beschl. Eckenkoeffizient&lt;/h2&gt;&lt;p&gt;Beschl. Eckenkoeffizient: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Enable&lt;/h2&gt;&lt;p&gt;Accel Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Beschleunigung ein&lt;/h2&gt;&lt;p&gt;Beschleunigung ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Maximum Acceleration&lt;/h2&gt;&lt;p&gt;Acceleration: the highest acceleration in mm/s² the printer is asked for. Lower values print smoother corners and take longer.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Maximale Beschleunigung&lt;/h2&gt;&lt;p&gt;Beschleunigung: die höchste Beschleunigung in mm/s², die vom Drucker verlangt wird. Niedrigere Werte drucken sauberere Ecken und dauern länger.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Min Speed&lt;/h2&gt;&lt;p&gt;Accel Min Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Beschl. Min. Geschwindigkeit&lt;/h2&gt;&lt;p&gt;Beschl. Min. Geschwindigkeit: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Time Step&lt;/h2&gt;&lt;p&gt;Accel Time Step: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Beschl. Zeitschritt&lt;/h2&gt;&lt;p&gt;Beschl. Zeitschritt: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Alternating Loop Dir&lt;/h2&gt;&lt;p&gt;Alternating Loop Dir: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Wechselnde Schleifenrichtung&lt;/h2&gt;&lt;p&gt;Wechselnde Schleifenrichtung: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Avoid Crossing Perimeters&lt;/h2&gt;&lt;p&gt;Avoid Crossing Perimeters: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Perimeter nicht kreuzen&lt;/h2&gt;&lt;p&gt;Perimeter nicht kreuzen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Avoid Threshold&lt;/h2&gt;&lt;p&gt;Avoid Threshold: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ausweichschwelle&lt;/h2&gt;&lt;p&gt;Ausweichschwelle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Avoid Threshold Enabled&lt;/h2&gt;&lt;p&gt;Avoid Threshold Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ausweichschwelle ein&lt;/h2&gt;&lt;p&gt;Ausweichschwelle ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Bed Temp&lt;/h2&gt;&lt;p&gt;Bed Temp: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Betttemperatur&lt;/h2&gt;&lt;p&gt;Betttemperatur: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Bed Temp Enabled&lt;/h2&gt;&lt;p&gt;Bed Temp Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Betttemperatur ein&lt;/h2&gt;&lt;p&gt;Betttemperatur ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Bed Temp Wait&lt;/h2&gt;&lt;p&gt;Bed Temp Wait: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Auf Betttemperatur warten&lt;/h2&gt;&lt;p&gt;Auf Betttemperatur warten: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Count&lt;/h2&gt;&lt;p&gt;Brim Count: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Brim-Anzahl&lt;/h2&gt;&lt;p&gt;Brim-Anzahl: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Enable&lt;/h2&gt;&lt;p&gt;Brim Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Brim ein&lt;/h2&gt;&lt;p&gt;Brim ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Head&lt;/h2&gt;&lt;p&gt;Brim Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kopf für Brim&lt;/h2&gt;&lt;p&gt;Kopf für Brim: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Size&lt;/h2&gt;&lt;p&gt;Brim Size: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Brim-Größe&lt;/h2&gt;&lt;p&gt;Brim-Größe: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Code Footer&lt;/h2&gt;&lt;p&gt;Code Footer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;End-Code&lt;/h2&gt;&lt;p&gt;End-Code: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Code Header&lt;/h2&gt;&lt;p&gt;Code Header: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Start-Code&lt;/h2&gt;&lt;p&gt;Start-Code: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Print Speed&lt;/h2&gt;&lt;p&gt;Print Speed: the base speed of extruding moves, in mm/s; each kind of path has its own multiplier.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Druckgeschwindigkeit&lt;/h2&gt;&lt;p&gt;Druckgeschwindigkeit: die Grundgeschwindigkeit extrudierender Bewegungen in mm/s; jede Pfadart hat ihren eigenen Faktor.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Change&lt;/h2&gt;&lt;p&gt;Dual Head Change: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kopfwechsel bei zwei Köpfen&lt;/h2&gt;&lt;p&gt;Kopfwechsel bei zwei Köpfen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Support&lt;/h2&gt;&lt;p&gt;Dual Head Support: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Stützen bei zwei Köpfen&lt;/h2&gt;&lt;p&gt;Stützen bei zwei Köpfen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Support Head&lt;/h2&gt;&lt;p&gt;Dual Head Support Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Stützkopf bei zwei Köpfen&lt;/h2&gt;&lt;p&gt;Stützkopf bei zwei Köpfen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Support Strategy&lt;/h2&gt;&lt;p&gt;Dual Head Support Strategy: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Stützstrategie bei zwei Köpfen&lt;/h2&gt;&lt;p&gt;Stützstrategie bei zwei Köpfen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Extruder Speed Mult&lt;/h2&gt;&lt;p&gt;Extruder Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Extruder-Faktor&lt;/h2&gt;&lt;p&gt;Extruder-Faktor: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Extrusion Width&lt;/h2&gt;&lt;p&gt;Extrusion Width: the width of one printed line, as a multiple of the nozzle diameter.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Extrusionsbreite&lt;/h2&gt;&lt;p&gt;Extrusionsbreite: die Breite einer gedruckten Linie als Vielfaches des Düsendurchmessers.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan2 Disable On First N Layer&lt;/h2&gt;&lt;p&gt;Fan2 Disable On First N Layer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Lüfter 2 aus für erste N Schichten&lt;/h2&gt;&lt;p&gt;Lüfter 2 aus für erste N Schichten: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan2 Enable&lt;/h2&gt;&lt;p&gt;Fan2 Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Lüfter 2 ein&lt;/h2&gt;&lt;p&gt;Lüfter 2 ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan2 Speed Percent&lt;/h2&gt;&lt;p&gt;Fan2 Speed Percent: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Lüfter 2 Geschwindigkeit in %&lt;/h2&gt;&lt;p&gt;Lüfter 2 Geschwindigkeit in %: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan Disable On First N Layer&lt;/h2&gt;&lt;p&gt;Fan Disable On First N Layer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Lüfter aus für erste N Schichten&lt;/h2&gt;&lt;p&gt;Lüfter aus für erste N Schichten: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan Enable&lt;/h2&gt;&lt;p&gt;Fan Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Lüfter ein&lt;/h2&gt;&lt;p&gt;Lüfter ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan Speed Percent&lt;/h2&gt;&lt;p&gt;Fan Speed Percent: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Lüftergeschwindigkeit in %&lt;/h2&gt;&lt;p&gt;Lüftergeschwindigkeit in %: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Avoiding&lt;/h2&gt;&lt;p&gt;Far Condition Avoiding: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Weite Leerfahrt: Kreuzen vermeiden&lt;/h2&gt;&lt;p&gt;Weite Leerfahrt: Kreuzen vermeiden: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Crossing&lt;/h2&gt;&lt;p&gt;Far Condition Crossing: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Weite Leerfahrt: Perimeter kreuzen&lt;/h2&gt;&lt;p&gt;Weite Leerfahrt: Perimeter kreuzen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Diff Types&lt;/h2&gt;&lt;p&gt;Far Condition Diff Types: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Weite Leerfahrt: verschiedene Typen&lt;/h2&gt;&lt;p&gt;Weite Leerfahrt: verschiedene Typen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Same Types&lt;/h2&gt;&lt;p&gt;Far Condition Same Types: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Weite Leerfahrt: gleiche Typen&lt;/h2&gt;&lt;p&gt;Weite Leerfahrt: gleiche Typen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Travel&lt;/h2&gt;&lt;p&gt;Far Travel: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Weite Leerfahrt&lt;/h2&gt;&lt;p&gt;Weite Leerfahrt: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Filament Diameter&lt;/h2&gt;&lt;p&gt;Filament Diameter: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Filamentdurchmesser&lt;/h2&gt;&lt;p&gt;Filamentdurchmesser: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Draw Speed&lt;/h2&gt;&lt;p&gt;First Layer Draw Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Druckgeschw. erste Schicht&lt;/h2&gt;&lt;p&gt;Druckgeschw. erste Schicht: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Extruder Speed Mult&lt;/h2&gt;&lt;p&gt;First Layer Extruder Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Extruder-Faktor erste Schicht&lt;/h2&gt;&lt;p&gt;Extruder-Faktor erste Schicht: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Height&lt;/h2&gt;&lt;p&gt;First Layer Height: a thicker first layer sticks better to an uneven bed.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Höhe der ersten Schicht&lt;/h2&gt;&lt;p&gt;Höhe der ersten Schicht: Eine dickere erste Schicht haftet besser auf einem unebenen Druckbett.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Temperature&lt;/h2&gt;&lt;p&gt;First Layer Temperature: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Temperatur erste Schicht&lt;/h2&gt;&lt;p&gt;Temperatur erste Schicht: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Travel Speed&lt;/h2&gt;&lt;p&gt;First Layer Travel Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Leerfahrtgeschw. erste Schicht&lt;/h2&gt;&lt;p&gt;Leerfahrtgeschw. erste Schicht: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fix Winding Errors&lt;/h2&gt;&lt;p&gt;Fix Winding Errors: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Windungsfehler beheben&lt;/h2&gt;&lt;p&gt;Windungsfehler beheben: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;G Code Footer&lt;/h2&gt;&lt;p&gt;G Code Footer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;End-G-Code&lt;/h2&gt;&lt;p&gt;End-G-Code: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;G Code Header&lt;/h2&gt;&lt;p&gt;G Code Header: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Start-G-Code&lt;/h2&gt;&lt;p&gt;Start-G-Code: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Gcode Post Processing&lt;/h2&gt;&lt;p&gt;Gcode Post Processing: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;G-Code-Nachbearbeitung&lt;/h2&gt;&lt;p&gt;G-Code-Nachbearbeitung: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Angle&lt;/h2&gt;&lt;p&gt;H Shell Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Winkel der H-Hülle&lt;/h2&gt;&lt;p&gt;Winkel der H-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Angle Inc&lt;/h2&gt;&lt;p&gt;H Shell Angle Inc: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Winkelschritt der H-Hülle&lt;/h2&gt;&lt;p&gt;Winkelschritt der H-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Horizontal Shells&lt;/h2&gt;&lt;p&gt;Top Count: how many solid layers close the top of the object.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Horizontale Hüllen&lt;/h2&gt;&lt;p&gt;Anzahl oben: wie viele massive Schichten die Oberseite des Objekts schließen.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Cnt Bottom&lt;/h2&gt;&lt;p&gt;H Shell Cnt Bottom: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Bodenschichten der H-Hülle&lt;/h2&gt;&lt;p&gt;Bodenschichten der H-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Density&lt;/h2&gt;&lt;p&gt;H Shell Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Dichte der H-Hülle&lt;/h2&gt;&lt;p&gt;Dichte der H-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Enabled&lt;/h2&gt;&lt;p&gt;H Shell Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;H-Hülle ein&lt;/h2&gt;&lt;p&gt;H-Hülle ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Lock&lt;/h2&gt;&lt;p&gt;H Shell Lock: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;H-Hülle koppeln&lt;/h2&gt;&lt;p&gt;H-Hülle koppeln: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Micro Travels&lt;/h2&gt;&lt;p&gt;H Shell Micro Travels: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Mikro-Leerfahrten der H-Hülle&lt;/h2&gt;&lt;p&gt;Mikro-Leerfahrten der H-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Min Line Len&lt;/h2&gt;&lt;p&gt;H Shell Min Line Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Min. Linienlänge der H-Hülle&lt;/h2&gt;&lt;p&gt;Min. Linienlänge der H-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Speed Mult&lt;/h2&gt;&lt;p&gt;H Shell Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Geschw.-Faktor der H-Hülle&lt;/h2&gt;&lt;p&gt;Geschw.-Faktor der H-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Thickness&lt;/h2&gt;&lt;p&gt;H Shell Thickness: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Dicke der H-Hülle&lt;/h2&gt;&lt;p&gt;Dicke der H-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Type&lt;/h2&gt;&lt;p&gt;H Shell Type: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Typ der H-Hülle&lt;/h2&gt;&lt;p&gt;Typ der H-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Width&lt;/h2&gt;&lt;p&gt;H Shell Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Breite der H-Hülle&lt;/h2&gt;&lt;p&gt;Breite der H-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Zig Zag Optimization&lt;/h2&gt;&lt;p&gt;H Shell Zig Zag Optimization: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Zickzack-Optimierung der H-Hülle&lt;/h2&gt;&lt;p&gt;Zickzack-Optimierung der H-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Hand V Shells Lock&lt;/h2&gt;&lt;p&gt;Hand V Shells Lock: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;H- und V-Hülle koppeln&lt;/h2&gt;&lt;p&gt;H- und V-Hülle koppeln: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Has Pillar&lt;/h2&gt;&lt;p&gt;Has Pillar: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Mit Säule&lt;/h2&gt;&lt;p&gt;Mit Säule: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head2 Temp&lt;/h2&gt;&lt;p&gt;Head2 Temp: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Temperatur Kopf 2&lt;/h2&gt;&lt;p&gt;Temperatur Kopf 2: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head2 Temp Enabled&lt;/h2&gt;&lt;p&gt;Head2 Temp Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Temperatur Kopf 2 ein&lt;/h2&gt;&lt;p&gt;Temperatur Kopf 2 ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head2 Temp Wait&lt;/h2&gt;&lt;p&gt;Head2 Temp Wait: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Auf Temperatur Kopf 2 warten&lt;/h2&gt;&lt;p&gt;Auf Temperatur Kopf 2 warten: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Enter Prime&lt;/h2&gt;&lt;p&gt;Head Change Enter Prime: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Vorfüllen beim Eintritt&lt;/h2&gt;&lt;p&gt;Vorfüllen beim Eintritt: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Enter Retract&lt;/h2&gt;&lt;p&gt;Head Change Enter Retract: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Rückzug beim Eintritt&lt;/h2&gt;&lt;p&gt;Rückzug beim Eintritt: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Height&lt;/h2&gt;&lt;p&gt;Head Change Height: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Höhe beim Kopfwechsel&lt;/h2&gt;&lt;p&gt;Höhe beim Kopfwechsel: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Retract&lt;/h2&gt;&lt;p&gt;Head Change Retract: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Rückzug beim Kopfwechsel&lt;/h2&gt;&lt;p&gt;Rückzug beim Kopfwechsel: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Strategy&lt;/h2&gt;&lt;p&gt;Head Change Strategy: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kopfwechsel-Strategie&lt;/h2&gt;&lt;p&gt;Kopfwechsel-Strategie: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Preparation Enabled&lt;/h2&gt;&lt;p&gt;Head Preparation Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kopfvorbereitung ein&lt;/h2&gt;&lt;p&gt;Kopfvorbereitung ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Preparation Extrusion&lt;/h2&gt;&lt;p&gt;Head Preparation Extrusion: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Extrusion der Kopfvorbereitung&lt;/h2&gt;&lt;p&gt;Extrusion der Kopfvorbereitung: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Temp&lt;/h2&gt;&lt;p&gt;Head Temp: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kopftemperatur&lt;/h2&gt;&lt;p&gt;Kopftemperatur: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Temp Enabled&lt;/h2&gt;&lt;p&gt;Head Temp Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kopftemperatur ein&lt;/h2&gt;&lt;p&gt;Kopftemperatur ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Temp Wait&lt;/h2&gt;&lt;p&gt;Head Temp Wait: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Auf Kopftemperatur warten&lt;/h2&gt;&lt;p&gt;Auf Kopftemperatur warten: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Heat Up Simultaneously&lt;/h2&gt;&lt;p&gt;Heat Up Simultaneously: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Gleichzeitig heizen&lt;/h2&gt;&lt;p&gt;Gleichzeitig heizen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Heating Order&lt;/h2&gt;&lt;p&gt;Heating Order: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Heizreihenfolge&lt;/h2&gt;&lt;p&gt;Heizreihenfolge: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Angle&lt;/h2&gt;&lt;p&gt;Infill Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Füllwinkel&lt;/h2&gt;&lt;p&gt;Füllwinkel: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Angle Inc&lt;/h2&gt;&lt;p&gt;Infill Angle Inc: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Füllwinkel-Schritt&lt;/h2&gt;&lt;p&gt;Füllwinkel-Schritt: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Density&lt;/h2&gt;&lt;p&gt;Infill Density: how much of the inside is filled; 1 is solid.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fülldichte&lt;/h2&gt;&lt;p&gt;Fülldichte: wie viel vom Inneren gefüllt wird; 1 ist massiv.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Enabled&lt;/h2&gt;&lt;p&gt;Infill Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Füllung ein&lt;/h2&gt;&lt;p&gt;Füllung ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Speed Mult&lt;/h2&gt;&lt;p&gt;Infill Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Geschw.-Faktor der Füllung&lt;/h2&gt;&lt;p&gt;Geschw.-Faktor der Füllung: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Thickness&lt;/h2&gt;&lt;p&gt;Infill Thickness: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fülldicke&lt;/h2&gt;&lt;p&gt;Fülldicke: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Type&lt;/h2&gt;&lt;p&gt;Infill Type: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fülltyp&lt;/h2&gt;&lt;p&gt;Fülltyp: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Width&lt;/h2&gt;&lt;p&gt;Infill Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Füllbreite&lt;/h2&gt;&lt;p&gt;Füllbreite: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Inner Hair&lt;/h2&gt;&lt;p&gt;Inner Hair: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Innere Haarlinie&lt;/h2&gt;&lt;p&gt;Innere Haarlinie: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Inner Loop Density&lt;/h2&gt;&lt;p&gt;Inner Loop Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Dichte der inneren Schleifen&lt;/h2&gt;&lt;p&gt;Dichte der inneren Schleifen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Inner Loop Width&lt;/h2&gt;&lt;p&gt;Inner Loop Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Breite der inneren Schleifen&lt;/h2&gt;&lt;p&gt;Breite der inneren Schleifen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Island Hopping&lt;/h2&gt;&lt;p&gt;Island Hopping: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Inselwechsel&lt;/h2&gt;&lt;p&gt;Inselwechsel: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Island Start Pos&lt;/h2&gt;&lt;p&gt;Island Start Pos: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Startposition der Insel&lt;/h2&gt;&lt;p&gt;Startposition der Insel: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Layer Height&lt;/h2&gt;&lt;p&gt;Layer Height: the thickness of every layer above the first, in mm. Thinner layers give finer surfaces and take longer to print.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Schichthöhe&lt;/h2&gt;&lt;p&gt;Schichthöhe: die Dicke jeder Schicht über der ersten, in mm. Dünnere Schichten ergeben feinere Oberflächen und verlängern die Druckzeit.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead In Len&lt;/h2&gt;&lt;p&gt;Lead In Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Einlauflänge&lt;/h2&gt;&lt;p&gt;Einlauflänge: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead In Out Angle&lt;/h2&gt;&lt;p&gt;Lead In Out Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ein-/Auslaufwinkel&lt;/h2&gt;&lt;p&gt;Ein-/Auslaufwinkel: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead Out Len&lt;/h2&gt;&lt;p&gt;Lead Out Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Auslauflänge&lt;/h2&gt;&lt;p&gt;Auslauflänge: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead Out Wipe&lt;/h2&gt;&lt;p&gt;Lead Out Wipe: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Wischen beim Auslauf&lt;/h2&gt;&lt;p&gt;Wischen beim Auslauf: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Leave The Heat On&lt;/h2&gt;&lt;p&gt;Leave The Heat On: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Heizung anlassen&lt;/h2&gt;&lt;p&gt;Heizung anlassen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Loop Infill Overlap&lt;/h2&gt;&lt;p&gt;Loop Infill Overlap: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Schleifen/Füllung-Überlappung&lt;/h2&gt;&lt;p&gt;Schleifen/Füllung-Überlappung: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Min Island Time&lt;/h2&gt;&lt;p&gt;Min Island Time: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Min. Inselzeit&lt;/h2&gt;&lt;p&gt;Min. Inselzeit: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Min Layer Speed&lt;/h2&gt;&lt;p&gt;Min Layer Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Min. Schichtgeschwindigkeit&lt;/h2&gt;&lt;p&gt;Min. Schichtgeschwindigkeit: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Min Layer Time&lt;/h2&gt;&lt;p&gt;Min Layer Time: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Min. Schichtzeit&lt;/h2&gt;&lt;p&gt;Min. Schichtzeit: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Outer Hair&lt;/h2&gt;&lt;p&gt;Outer Hair: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Äußere Haarlinie&lt;/h2&gt;&lt;p&gt;Äußere Haarlinie: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Path Smoothing&lt;/h2&gt;&lt;p&gt;Path Smoothing: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Pfadglättung&lt;/h2&gt;&lt;p&gt;Pfadglättung: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Perimeter Gap&lt;/h2&gt;&lt;p&gt;Perimeter Gap: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Perimeterabstand&lt;/h2&gt;&lt;p&gt;Perimeterabstand: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Perimeter Speed Mult&lt;/h2&gt;&lt;p&gt;Perimeter Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Perimeter-Geschw.-Faktor&lt;/h2&gt;&lt;p&gt;Perimeter-Geschw.-Faktor: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Perimeter Width&lt;/h2&gt;&lt;p&gt;Perimeter Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Perimeterbreite&lt;/h2&gt;&lt;p&gt;Perimeterbreite: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Density&lt;/h2&gt;&lt;p&gt;Pillar Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Dichte der Säule&lt;/h2&gt;&lt;p&gt;Dichte der Säule: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Draw Mult&lt;/h2&gt;&lt;p&gt;Pillar Draw Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Druckfaktor der Säule&lt;/h2&gt;&lt;p&gt;Druckfaktor der Säule: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Extrusion Mult&lt;/h2&gt;&lt;p&gt;Pillar Extrusion Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Extrusionsfaktor der Säule&lt;/h2&gt;&lt;p&gt;Extrusionsfaktor der Säule: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Filament Length&lt;/h2&gt;&lt;p&gt;Pillar Filament Length: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Filamentlänge der Säule&lt;/h2&gt;&lt;p&gt;Filamentlänge der Säule: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Fill&lt;/h2&gt;&lt;p&gt;Pillar Fill: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Füllung der Säule&lt;/h2&gt;&lt;p&gt;Füllung der Säule: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Shape&lt;/h2&gt;&lt;p&gt;Pillar Shape: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Form der Säule&lt;/h2&gt;&lt;p&gt;Form der Säule: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Size&lt;/h2&gt;&lt;p&gt;Pillar Size: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Größe der Säule&lt;/h2&gt;&lt;p&gt;Größe der Säule: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Solid Layers&lt;/h2&gt;&lt;p&gt;Pillar Solid Layers: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Massive Schichten der Säule&lt;/h2&gt;&lt;p&gt;Massive Schichten der Säule: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Print Order&lt;/h2&gt;&lt;p&gt;Print Order: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Druckreihenfolge&lt;/h2&gt;&lt;p&gt;Druckreihenfolge: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Config&lt;/h2&gt;&lt;p&gt;Raft Config: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Raft-Konfiguration&lt;/h2&gt;&lt;p&gt;Raft-Konfiguration: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft&lt;/h2&gt;&lt;p&gt;Raft: a grid of layers under the object that lifts it off the bed and is removed after printing.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Raft&lt;/h2&gt;&lt;p&gt;Raft: ein Gitter aus Schichten unter dem Objekt, das es vom Druckbett abhebt und nach dem Druck entfernt wird.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Head&lt;/h2&gt;&lt;p&gt;Raft Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kopf für Raft&lt;/h2&gt;&lt;p&gt;Kopf für Raft: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Offset&lt;/h2&gt;&lt;p&gt;Raft Offset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Raft-Versatz&lt;/h2&gt;&lt;p&gt;Raft-Versatz: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Only Under Support&lt;/h2&gt;&lt;p&gt;Raft Only Under Support: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Raft nur unter Stützen&lt;/h2&gt;&lt;p&gt;Raft nur unter Stützen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Preset&lt;/h2&gt;&lt;p&gt;Raft Preset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Raft-Profil&lt;/h2&gt;&lt;p&gt;Raft-Profil: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raise First Object Layer&lt;/h2&gt;&lt;p&gt;Raise First Object Layer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;1. Objektschicht anheben&lt;/h2&gt;&lt;p&gt;1. Objektschicht anheben: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Repair Corners&lt;/h2&gt;&lt;p&gt;Repair Corners: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ecken reparieren&lt;/h2&gt;&lt;p&gt;Ecken reparieren: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Retract Speed&lt;/h2&gt;&lt;p&gt;Retract Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Rückzugsgeschwindigkeit&lt;/h2&gt;&lt;p&gt;Rückzugsgeschwindigkeit: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt&lt;/h2&gt;&lt;p&gt;Skirt: a few loops around the objects on the first layer prime the nozzle before the print starts.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Skirt&lt;/h2&gt;&lt;p&gt;Skirt: ein paar Schleifen um die Objekte auf der ersten Schicht füllen die Düse vor, bevor der Druck beginnt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Head&lt;/h2&gt;&lt;p&gt;Skirt Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kopf für Skirt&lt;/h2&gt;&lt;p&gt;Kopf für Skirt: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Min Count&lt;/h2&gt;&lt;p&gt;Skirt Min Count: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Min. Anzahl Skirt-Linien&lt;/h2&gt;&lt;p&gt;Min. Anzahl Skirt-Linien: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Min Length&lt;/h2&gt;&lt;p&gt;Skirt Min Length: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Min. Skirt-Länge&lt;/h2&gt;&lt;p&gt;Min. Skirt-Länge: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Offset&lt;/h2&gt;&lt;p&gt;Skirt Offset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Skirt-Abstand&lt;/h2&gt;&lt;p&gt;Skirt-Abstand: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Soft Support Width&lt;/h2&gt;&lt;p&gt;Soft Support Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Breite weicher Stützen&lt;/h2&gt;&lt;p&gt;Breite weicher Stützen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Spiralize&lt;/h2&gt;&lt;p&gt;Spiralize: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Spiralisieren&lt;/h2&gt;&lt;p&gt;Spiralisieren: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Startup Extrude&lt;/h2&gt;&lt;p&gt;Startup Extrude: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Start-Extrusion&lt;/h2&gt;&lt;p&gt;Start-Extrusion: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Angle&lt;/h2&gt;&lt;p&gt;Support Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Stützwinkel&lt;/h2&gt;&lt;p&gt;Stützwinkel: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Density&lt;/h2&gt;&lt;p&gt;Support Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Stützdichte&lt;/h2&gt;&lt;p&gt;Stützdichte: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Enable&lt;/h2&gt;&lt;p&gt;Support Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Stützen ein&lt;/h2&gt;&lt;p&gt;Stützen ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Speed Mult&lt;/h2&gt;&lt;p&gt;Support Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Geschw.-Faktor der Stützen&lt;/h2&gt;&lt;p&gt;Geschw.-Faktor der Stützen: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Width&lt;/h2&gt;&lt;p&gt;Support Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Stützbreite&lt;/h2&gt;&lt;p&gt;Stützbreite: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Density&lt;/h2&gt;&lt;p&gt;Topmost Shell Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Dichte der obersten Schicht&lt;/h2&gt;&lt;p&gt;Dichte der obersten Schicht: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Enabled&lt;/h2&gt;&lt;p&gt;Topmost Shell Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Oberste Schicht ein&lt;/h2&gt;&lt;p&gt;Oberste Schicht ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Speed Mult&lt;/h2&gt;&lt;p&gt;Topmost Shell Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Geschw.-Faktor der obersten Schicht&lt;/h2&gt;&lt;p&gt;Geschw.-Faktor der obersten Schicht: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Type&lt;/h2&gt;&lt;p&gt;Topmost Shell Type: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Typ der obersten Schicht&lt;/h2&gt;&lt;p&gt;Typ der obersten Schicht: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Width&lt;/h2&gt;&lt;p&gt;Topmost Shell Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Breite der obersten Schicht&lt;/h2&gt;&lt;p&gt;Breite der obersten Schicht: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Height&lt;/h2&gt;&lt;p&gt;Travel Height: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Leerfahrthöhe&lt;/h2&gt;&lt;p&gt;Leerfahrthöhe: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Min Dist&lt;/h2&gt;&lt;p&gt;Travel Min Dist: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Min. Leerfahrtstrecke&lt;/h2&gt;&lt;p&gt;Min. Leerfahrtstrecke: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Prime&lt;/h2&gt;&lt;p&gt;Travel Prime: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Vorfüllen nach Leerfahrt&lt;/h2&gt;&lt;p&gt;Vorfüllen nach Leerfahrt: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Retract&lt;/h2&gt;&lt;p&gt;Travel Retract: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Rückzug bei Leerfahrt&lt;/h2&gt;&lt;p&gt;Rückzug bei Leerfahrt: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Speed&lt;/h2&gt;&lt;p&gt;Travel Speed: the speed of moves that do not extrude, in mm/s.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Leerfahrtgeschwindigkeit&lt;/h2&gt;&lt;p&gt;Leerfahrtgeschwindigkeit: die Geschwindigkeit von Bewegungen ohne Extrusion, in mm/s.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Use G1 For Travel&lt;/h2&gt;&lt;p&gt;Use G1 For Travel: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;G1 für Leerfahrten&lt;/h2&gt;&lt;p&gt;G1 für Leerfahrten: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Use Vector Offsetter&lt;/h2&gt;&lt;p&gt;Use Vector Offsetter: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Vektor-Versatz verwenden&lt;/h2&gt;&lt;p&gt;Vektor-Versatz verwenden: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Vertical Shells&lt;/h2&gt;&lt;p&gt;Count: how many perimeters make the wall of the object.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Vertikale Hüllen&lt;/h2&gt;&lt;p&gt;Anzahl: wie viele Perimeter die Wand des Objekts bilden.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;V Shell Offset&lt;/h2&gt;&lt;p&gt;V Shell Offset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Versatz der V-Hülle&lt;/h2&gt;&lt;p&gt;Versatz der V-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;V Shell Thickness&lt;/h2&gt;&lt;p&gt;V Shell Thickness: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Dicke der V-Hülle&lt;/h2&gt;&lt;p&gt;Dicke der V-Hülle: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Vase Mode&lt;/h2&gt;&lt;p&gt;Vase Mode: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Vasenmodus&lt;/h2&gt;&lt;p&gt;Vasenmodus: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Vertical Speed&lt;/h2&gt;&lt;p&gt;Vertical Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Vertikalgeschwindigkeit&lt;/h2&gt;&lt;p&gt;Vertikalgeschwindigkeit: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Warmup Fill Enabled&lt;/h2&gt;&lt;p&gt;Warmup Fill Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Aufwärmfüllung ein&lt;/h2&gt;&lt;p&gt;Aufwärmfüllung ein: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Warmup Fill Len&lt;/h2&gt;&lt;p&gt;Warmup Fill Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Länge der Aufwärmfüllung&lt;/h2&gt;&lt;p&gt;Länge der Aufwärmfüllung: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Close To Source&lt;/h2&gt;&lt;p&gt;Weight Close To Source: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Gewicht: nah am Ursprung&lt;/h2&gt;&lt;p&gt;Gewicht: nah am Ursprung: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Facing Towards Source&lt;/h2&gt;&lt;p&gt;Weight Facing Towards Source: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Gewicht: zur Eintrittsrichtung&lt;/h2&gt;&lt;p&gt;Gewicht: zur Eintrittsrichtung: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Near To Previous Point&lt;/h2&gt;&lt;p&gt;Weight Near To Previous Point: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Gewicht: nah am letzten Punkt&lt;/h2&gt;&lt;p&gt;Gewicht: nah am letzten Punkt: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Proper Corner Angle&lt;/h2&gt;&lt;p&gt;Weight Proper Corner Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Gewicht: passender Eckwinkel&lt;/h2&gt;&lt;p&gt;Gewicht: passender Eckwinkel: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Wiper Present&lt;/h2&gt;&lt;p&gt;Wiper Present: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Abstreifer vorhanden&lt;/h2&gt;&lt;p&gt;Abstreifer vorhanden: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Z Adjust&lt;/h2&gt;&lt;p&gt;Z Adjust: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Z-Korrektur&lt;/h2&gt;&lt;p&gt;Z-Korrektur: beeinflusst, wie das Beispiel oben gesliced wird; die Vorschau zeigt die betroffenen Pfade.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>KeyFrameRecorder</name>
    <message>
        <source>Camera key frames not read, the file is kept as %1: %2</source>
        <translation>Kamera-Schlüsselbilder nicht gelesen, die Datei bleibt als %1 erhalten: %2</translation>
    </message>
    <message>
        <source>Could not save the camera key frames: %1</source>
        <translation>Die Kamera-Schlüsselbilder konnten nicht gespeichert werden: %1</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>The file holds no triangles.</source>
        <translation>Die Datei enthält keine Dreiecke.</translation>
    </message>
    <message>
        <source>The model reaches farther than 10 km: no printer holds it.</source>
        <translation>Das Modell reicht weiter als 10 km: Kein Drucker fasst es.</translation>
    </message>
</context>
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
    <message>
        <source>Zyvane project</source>
        <translation>Zyvane-Projekt</translation>
    </message>
    <message>
        <source>Slicer preset</source>
        <translation>Slicer-Profil</translation>
    </message>
    <message>
        <source>Printer preset</source>
        <translation>Druckerprofil</translation>
    </message>
    <message>
        <source>gcode</source>
        <translation>G-Code</translation>
    </message>
    <message>
        <source>model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>dxf</source>
        <translation>dxf</translation>
    </message>
    <message>
        <source>Save Zyvane Project</source>
        <translation>Zyvane-Projekt speichern</translation>
    </message>
    <message>
        <source>Open Zyvane Project</source>
        <translation>Zyvane-Projekt öffnen</translation>
    </message>
    <message>
        <source>Export Zyvane Slicer Preset</source>
        <translation>Zyvane-Slicer-Profil exportieren</translation>
    </message>
    <message>
        <source>Import Zyvane Slicer Preset</source>
        <translation>Zyvane-Slicer-Profil importieren</translation>
    </message>
    <message>
        <source>Export Zyvane Printer Preset</source>
        <translation>Zyvane-Druckerprofil exportieren</translation>
    </message>
    <message>
        <source>Import Zyvane Printer Preset</source>
        <translation>Zyvane-Druckerprofil importieren</translation>
    </message>
    <message>
        <source>Save GCode</source>
        <translation>G-Code speichern</translation>
    </message>
    <message>
        <source>Open GCode</source>
        <translation>G-Code öffnen</translation>
    </message>
    <message>
        <source>Export 3D Object</source>
        <translation>3D-Objekt exportieren</translation>
    </message>
    <message>
        <source>Open 3D Object(s)</source>
        <translation>3D-Objekt(e) öffnen</translation>
    </message>
    <message>
        <source>Export Dxf</source>
        <translation>DXF exportieren</translation>
    </message>
    <message>
        <source>Can&apos;t import dxf</source>
        <translation>DXF kann nicht importiert werden</translation>
    </message>
    <message>
        <source>Zyvane Project</source>
        <translation>Zyvane-Projekt</translation>
    </message>
    <message>
        <source>Zyvane Slicer Preset</source>
        <translation>Zyvane-Slicer-Profil</translation>
    </message>
    <message>
        <source>Zyvane Printer Preset</source>
        <translation>Zyvane-Druckerprofil</translation>
    </message>
    <message>
        <source>GCode files</source>
        <translation>G-Code-Dateien</translation>
    </message>
    <message>
        <source>3D formats</source>
        <translation>3D-Formate</translation>
    </message>
    <message>
        <source>Heightmap sources</source>
        <translation>Höhenkarten-Quellen</translation>
    </message>
    <message>
        <source>Dxf File</source>
        <translation>DXF-Datei</translation>
    </message>
    <message>
        <source>Compressed files </source>
        <translation>Komprimierte Dateien </translation>
    </message>
    <message>
        <source>Any files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo last operation.</source>
        <translation>Letzten Vorgang rückgängig machen.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Redo last undo&apos;ed operation.</source>
        <translation>Letzten rückgängig gemachten Vorgang wiederholen.</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Stützen</translation>
    </message>
    <message>
        <source>Support mode: Here you can manipulate support structures manually or automatically.</source>
        <translation>Stützmodus: Hier bearbeiten Sie Stützstrukturen von Hand oder automatisch.</translation>
    </message>
    <message>
        <source>Objects</source>
        <translation>Objekte</translation>
    </message>
    <message>
        <source>Object mode: Return to the view where you can manipulate objects.</source>
        <translation>Objektmodus: Zurück zur Ansicht, in der Sie Objekte bearbeiten.</translation>
    </message>
    <message>
        <source>Slice...</source>
        <translation>Slicen...</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Camera controls: Click to bring up various camera controls.</source>
        <translation>Kamerasteuerung: Klicken Sie, um die Kamerasteuerung einzublenden.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Options: Set application options here.</source>
        <translation>Optionen: Hier stellen Sie die Programmoptionen ein.</translation>
    </message>
    <message>
        <source>New Proj</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Create a new empty project.</source>
        <translation>Ein neues, leeres Projekt anlegen.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open an existing Zyvane project.</source>
        <translation>Ein vorhandenes Zyvane-Projekt öffnen.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save the project.</source>
        <translation>Das Projekt speichern.</translation>
    </message>
    <message>
        <source>SaveAs</source>
        <translation>Sichern als</translation>
    </message>
    <message>
        <source>Save the project to a new file.</source>
        <translation>Das Projekt in eine neue Datei speichern.</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add model(s) to the scene and realign them. You can drag files into this window as well.</source>
        <translation>Modell(e) zur Szene hinzufügen und neu anordnen. Sie können Dateien auch in dieses Fenster ziehen.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Anfügen</translation>
    </message>
    <message>
        <source>Add model(s) to the scene and align them to the coordinate-system of the selected object.</source>
        <translation>Modell(e) zur Szene hinzufügen und am Koordinatensystem des ausgewählten Objekts ausrichten.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove selected objects.</source>
        <translation>Ausgewählte Objekte entfernen.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Select mode: You can select objects and read informations about the selected objects in the bottom bar.</source>
        <translation>Auswahlmodus: Wählen Sie Objekte aus; Angaben zu den ausgewählten Objekten stehen in der unteren Leiste.</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Bewegen</translation>
    </message>
    <message>
        <source>Move mode: Used to reposition/clone the selected objects. You can auto-rearrange them too.</source>
        <translation>Bewegungsmodus: Ausgewählte Objekte verschieben oder klonen. Sie können sie auch automatisch neu anordnen.</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Rotate mode: Rotate selected objects with or without angle-snap.</source>
        <translation>Drehmodus: Ausgewählte Objekte mit oder ohne Winkelraster drehen.</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalieren</translation>
    </message>
    <message>
        <source>Scale mode: Scale the selected objects. You can specify the amount of scaling by percentages or by size.</source>
        <translation>Skaliermodus: Ausgewählte Objekte skalieren, um einen Prozentsatz oder auf eine Größe.</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Absetzen</translation>
    </message>
    <message>
        <source>Drop mode: Align and stick the selected object onto the bed surface or onto the surface of an another object.</source>
        <translation>Absetzmodus: Das ausgewählte Objekt auf das Druckbett oder auf die Fläche eines anderen Objekts legen und dort haften lassen.</translation>
    </message>
    <message>
        <source>Bisect</source>
        <translation>Schneiden</translation>
    </message>
    <message>
        <source>Bisect mode: </source>
        <translation>Schneidemodus: </translation>
    </message>
    <message>
        <source>Specify a plane to cut an object into two individual one. You can drag the yellow frame to move the bisection plane. Drag the purple arrows to rotate! Click on the purple arrows to rotate and snap by 90 degrees! You can drop the cutting plane onto the surface of an object by clicking the mouse button and the Alt key.
</source>
        <translation>Legen Sie eine Ebene fest, die ein Objekt in zwei einzelne Teile schneidet. Ziehen Sie den gelben Rahmen, um die Schnittebene zu verschieben. Ziehen Sie die violetten Pfeile, um sie zu drehen! Ein Klick auf die violetten Pfeile dreht sie in 90-Grad-Schritten! Mit Mausklick und gedrückter Alt-Taste legen Sie die Schnittebene auf die Fläche eines Objekts.
</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Aufteilen</translation>
    </message>
    <message>
        <source>Split mode: </source>
        <translation>Aufteilmodus: </translation>
    </message>
    <message>
        <source>Models than contain multiple disjoint surfaces can be decomposed, i.e. split into individual objects.
</source>
        <translation>Modelle aus mehreren getrennten Flächen lassen sich zerlegen, also in einzelne Objekte aufteilen.
</translation>
    </message>
    <message>
        <source>Autodrop</source>
        <translation>Auto-Absetzen</translation>
    </message>
    <message>
        <source>Autodrop: When enabled, objects during manipulation will tend to fall down to the bed surface.</source>
        <translation>Automatisch absetzen: Wenn aktiv, sinken Objekte beim Bearbeiten auf das Druckbett ab.</translation>
    </message>
    <message>
        <source>Slice: Opens up the slice settings dialog.</source>
        <translation>Slicen: Öffnet den Dialog der Slicing-Einstellungen.</translation>
    </message>
    <message>
        <source>You can start slicing by pressing</source>
        <translation>Sie können das Slicen starten mit</translation>
    </message>
    <message>
        <source>Dual Mode</source>
        <translation>Dual-Modus</translation>
    </message>
    <message>
        <source>Dual Mode: You can select the desired dual extruder mode.</source>
        <translation>Zwei-Extruder-Modus: Wählen Sie den gewünschten Modus für zwei Extruder.</translation>
    </message>
    <message>
        <source>GCode</source>
        <translation>G-Code</translation>
    </message>
    <message>
        <source>GCode mode: Here you can see/load/save/print GCode.</source>
        <translation>G-Code-Modus: Hier können Sie G-Code ansehen, laden, speichern und drucken.</translation>
    </message>
    <message>
        <source>Slice: Opens up the slicing settings dialog.</source>
        <translation>Slicen: Öffnet den Dialog der Slicing-Einstellungen.</translation>
    </message>
    <message>
        <source>You can start slicing immediately by pressing</source>
        <translation>Sie können sofort slicen mit</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>Show Legend: Toggles the information panel of the current GCode coloring style.</source>
        <translation>Legende: Blendet die Informationsleiste zum aktuellen G-Code-Farbschema ein oder aus.</translation>
    </message>
    <message>
        <source>Show GCode: Displays or hides the GCode text. You can navigate through the GCode file using the layer/line sliders at the bottom bar.</source>
        <translation>G-Code anzeigen: Blendet den G-Code-Text ein oder aus. Mit den Schicht- und Zeilenreglern in der unteren Leiste bewegen Sie sich durch die G-Code-Datei.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Coloring by type. Turn on [Legend] for additional information.</source>
        <translation>Färbung nach Typ. Schalten Sie [Legende] für weitere Informationen ein.</translation>
    </message>
    <message>
        <source>ToolHead</source>
        <translation>Druckkopf</translation>
    </message>
    <message>
        <source>Coloring by ToolHead identifier, used for dual extruders. You can change the color palette in the [Options] dialog.</source>
        <translation>Färbung nach Druckkopf, für zwei Extruder. Die Farbpalette ändern Sie im Dialog [Optionen].</translation>
    </message>
    <message>
        <source>Extrusion</source>
        <translation>Extrusion</translation>
    </message>
    <message>
        <source>Coloring by Extrusion amount.</source>
        <translation>Färbung nach Extrusionsmenge.</translation>
    </message>
    <message>
        <source>Feed rate</source>
        <translation>Vorschub</translation>
    </message>
    <message>
        <source>Coloring by Feed rate.</source>
        <translation>Färbung nach Vorschub.</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Leerfahrt</translation>
    </message>
    <message>
        <source>Show Travel: Toggle to show or hide travel paths.</source>
        <translation>Leerfahrten: Leerfahrten ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>Animate</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Toggle animation to help visualize the speed along the toolpath.</source>
        <translation>Animation ein- oder ausschalten, um die Geschwindigkeit entlang des Werkzeugpfads zu zeigen.</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>High-quality rendering looks better but it&apos;s about 2x slower and only works in OpenGL rendering mode.</source>
        <translation>Hochwertige Darstellung sieht besser aus, ist aber etwa 2x langsamer und geht nur mit OpenGL.</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Schnitt</translation>
    </message>
    <message>
        <source>Section view: Specify a plane to clip the GCode with. You can drag the yellow frame to move the clipping plane. Drag the purple arrows to rotate! Click on purple arrows to rotate and snap by 90 degrees!</source>
        <translation>Schnittansicht: Legen Sie eine Ebene fest, an der der G-Code abgeschnitten wird. Ziehen Sie den gelben Rahmen, um die Schnittebene zu verschieben. Ziehen Sie die violetten Pfeile, um sie zu drehen! Ein Klick auf die violetten Pfeile dreht sie in 90-Grad-Schritten!</translation>
    </message>
    <message>
        <source>Stats</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Show Statistics. To get accurate printing time, acceleration settings can be set in the [Options]. Also, there is an option to set material names and prices in the [Options].</source>
        <translation>Statistik anzeigen. Für eine genaue Druckzeit lassen sich in den [Optionen] Beschleunigungswerte einstellen. Dort können Sie auch Materialnamen und -preise hinterlegen.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Clears the GCode viewer, unloads the current GCode file.</source>
        <translation>Leert die G-Code-Ansicht und entlädt die aktuelle G-Code-Datei.</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Load a GCode file</source>
        <translation>Eine G-Code-Datei laden</translation>
    </message>
    <message>
        <source>Save the current GCode. Note: There are various path and file prefix/suffix settings in the [Options].</source>
        <translation>Den aktuellen G-Code speichern. Hinweis: In den [Optionen] gibt es verschiedene Einstellungen für Pfade sowie Präfix und Suffix der Dateinamen.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print: Start Pellund and load it up with the current GCode.</source>
        <translation>Drucken: Pellund starten und den aktuellen G-Code übergeben.</translation>
    </message>
    <message>
        <source>too many hand-over files</source>
        <translation>zu viele übergebene Dateien</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Object editor</source>
        <translation>Objekteditor</translation>
    </message>
    <message>
        <source>Support editor</source>
        <translation>Stützeditor</translation>
    </message>
    <message>
        <source>GCode viewer</source>
        <translation>G-Code-Ansicht</translation>
    </message>
    <message>
        <source>Start Pellund</source>
        <translation>Pellund starten</translation>
    </message>
    <message>
        <source>Previous slide</source>
        <translation>Vorherige Ansicht</translation>
    </message>
    <message>
        <source>Next slide</source>
        <translation>Nächste Ansicht</translation>
    </message>
    <message>
        <source>Close program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Save project as</source>
        <translation>Projekt speichern unter</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Mode: Select</source>
        <translation>Modus: Auswählen</translation>
    </message>
    <message>
        <source>Mode: Move</source>
        <translation>Modus: Bewegen</translation>
    </message>
    <message>
        <source>Mode: Rotate</source>
        <translation>Modus: Drehen</translation>
    </message>
    <message>
        <source>Mode: Scale</source>
        <translation>Modus: Skalieren</translation>
    </message>
    <message>
        <source>Mode: Drop</source>
        <translation>Modus: Absetzen</translation>
    </message>
    <message>
        <source>Mode: Bisect</source>
        <translation>Modus: Schneiden</translation>
    </message>
    <message>
        <source>Mode: Split</source>
        <translation>Modus: Aufteilen</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Add object</source>
        <translation>Objekt hinzufügen</translation>
    </message>
    <message>
        <source>Remove object</source>
        <translation>Objekt entfernen</translation>
    </message>
    <message>
        <source>Increment SupportBar size</source>
        <translation>Stützstab vergrößern</translation>
    </message>
    <message>
        <source>Decrement SupportBar size</source>
        <translation>Stützstab verkleinern</translation>
    </message>
    <message>
        <source>Slice</source>
        <translation>Slicen</translation>
    </message>
    <message>
        <source>Show slicer settings</source>
        <translation>Slicer-Einstellungen zeigen</translation>
    </message>
    <message>
        <source>Slice now!</source>
        <translation>Jetzt slicen!</translation>
    </message>
    <message>
        <source>Clear GCode</source>
        <translation>G-Code leeren</translation>
    </message>
    <message>
        <source>Reset camera</source>
        <translation>Kamera zurücksetzen</translation>
    </message>
    <message>
        <source>Show/Hide camera position menu</source>
        <translation>Menü der Kamerapositionen ein/aus</translation>
    </message>
    <message>
        <source>Camera menu: Reset</source>
        <translation>Kameramenü: Zurücksetzen</translation>
    </message>
    <message>
        <source>Camera menu: Top view</source>
        <translation>Kameramenü: Draufsicht</translation>
    </message>
    <message>
        <source>Camera menu: Zoom extends</source>
        <translation>Kameramenü: Alles zeigen</translation>
    </message>
    <message>
        <source>Camera menu: Left view</source>
        <translation>Kameramenü: Ansicht von links</translation>
    </message>
    <message>
        <source>Camera menu: Front view</source>
        <translation>Kameramenü: Vorderansicht</translation>
    </message>
    <message>
        <source>Camera menu: Right view</source>
        <translation>Kameramenü: Ansicht von rechts</translation>
    </message>
    <message>
        <source>Camera menu: Bottom view</source>
        <translation>Kameramenü: Untersicht</translation>
    </message>
    <message>
        <source>Camera menu: Back view</source>
        <translation>Kameramenü: Rückansicht</translation>
    </message>
    <message>
        <source>Toggle camera recorder window</source>
        <translation>Kamerarekorder ein/aus</translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation>Verschiedenes</translation>
    </message>
    <message>
        <source>Show/Hide UI</source>
        <translation>Oberfläche ein/aus</translation>
    </message>
    <message>
        <source>Toggle background</source>
        <translation>Hintergrund umschalten</translation>
    </message>
    <message>
        <source>Invert selection</source>
        <translation>Auswahl umkehren</translation>
    </message>
    <message>
        <source>Special/Diagnostic</source>
        <translation>Spezial/Diagnose</translation>
    </message>
    <message>
        <source>Export objects</source>
        <translation>Objekte exportieren</translation>
    </message>
    <message>
        <source>Export DXF</source>
        <translation>DXF exportieren</translation>
    </message>
    <message>
        <source>Show FPS and stuff</source>
        <translation>FPS und mehr zeigen</translation>
    </message>
    <message>
        <source>Dev: preview snapshot</source>
        <translation>Dev: Vorschau-Schnappschuss</translation>
    </message>
    <message>
        <source>Dev: automatic slicing test</source>
        <translation>Dev: automatischer Slicing-Test</translation>
    </message>
    <message>
        <source>Show Performance</source>
        <translation>Leistung zeigen</translation>
    </message>
    <message>
        <source>Store Performance as reference</source>
        <translation>Leistung als Referenz speichern</translation>
    </message>
    <message>
        <source>Disable/Enable Slicing in Preview</source>
        <translation>Slicen in der Vorschau aus/ein</translation>
    </message>
    <message>
        <source>Cancel...</source>
        <translation>Abbrechen...</translation>
    </message>
    <message>
        <source>The preset &quot;%1&quot; holds a layer script, which runs as a program while slicing.
Do you want to keep the script?</source>
        <translation>Das Profil „%1“ enthält ein Schichtskript, das beim Slicen als Programm ausgeführt wird.
Möchten Sie das Skript behalten?</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Default Preset</source>
        <translation>Standardprofil</translation>
    </message>
    <message>
        <source>Current Easy Preset</source>
        <translation>Aktuelles einfaches Profil</translation>
    </message>
    <message>
        <source>File not found &quot;%1&quot;</source>
        <translation>Datei nicht gefunden „%1“</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a slicer preset.</source>
        <translation>„%1“ ist kein Slicer-Profil.</translation>
    </message>
    <message>
        <source>Tool Head</source>
        <translation>Druckkopf</translation>
    </message>
    <message>
        <source>Cannot read file</source>
        <translation>Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Please wait</source>
        <translation>Bitte warten</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The G-code &quot;%1&quot; holds an error; the line was skipped:</source>
        <translation>Der G-Code &quot;%1&quot; enthält einen Fehler; die Zeile wurde übersprungen:</translation>
    </message>
    <message>
        <source>Unknown</source>
        <comment>segment type</comment>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Grayed</source>
        <comment>segment type</comment>
        <translation>Ausgegraut</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <comment>segment type</comment>
        <translation>Perimeter</translation>
    </message>
    <message>
        <source>Loop</source>
        <comment>segment type</comment>
        <translation>Schleife</translation>
    </message>
    <message>
        <source>HShell</source>
        <comment>segment type</comment>
        <translation>H-Hülle</translation>
    </message>
    <message>
        <source>Infill</source>
        <comment>segment type</comment>
        <translation>Füllung</translation>
    </message>
    <message>
        <source>Support</source>
        <comment>segment type</comment>
        <translation>Stützen</translation>
    </message>
    <message>
        <source>SoftSupport</source>
        <comment>segment type</comment>
        <translation>Weiche Stützen</translation>
    </message>
    <message>
        <source>SupportTouch</source>
        <comment>segment type</comment>
        <translation>Stützkontakt</translation>
    </message>
    <message>
        <source>Skirt</source>
        <comment>segment type</comment>
        <translation>Skirt</translation>
    </message>
    <message>
        <source>Raft</source>
        <comment>segment type</comment>
        <translation>Raft</translation>
    </message>
    <message>
        <source>OuterHair</source>
        <comment>segment type</comment>
        <translation>Äußere Haarlinie</translation>
    </message>
    <message>
        <source>InnerHair</source>
        <comment>segment type</comment>
        <translation>Innere Haarlinie</translation>
    </message>
    <message>
        <source>Pillar</source>
        <comment>segment type</comment>
        <translation>Säule</translation>
    </message>
    <message>
        <source>Travel</source>
        <comment>segment type</comment>
        <translation>Leerfahrt</translation>
    </message>
    <message>
        <source>FeedRate</source>
        <translation>Vorschub</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message numerus="yes">
        <source>The file name is too long: it has %n bytes, and a name in this folder can have at most %1. Choose a shorter name.</source>
        <translation>
            <numerusform>Der Dateiname ist zu lang: Er hat %n Byte, ein Name in diesem Ordner darf aber höchstens %1 haben. Wählen Sie einen kürzeren Namen.</numerusform>
            <numerusform>Der Dateiname ist zu lang: Er hat %n Bytes, ein Name in diesem Ordner darf aber höchstens %1 haben. Wählen Sie einen kürzeren Namen.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.
Möchten Sie die Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>Scripter</name>
    <message>
        <source>SlicerScript Error: %1 out of range (0..%2)</source>
        <translation>SlicerScript-Fehler: %1 außerhalb des Bereichs (0..%2)</translation>
    </message>
    <message>
        <source>SlicerScript Error: setFan out of range (0..100)</source>
        <translation>SlicerScript-Fehler: setFan außerhalb des Bereichs (0..100)</translation>
    </message>
    <message>
        <source>script stopped after %1 ms on layer %2 (time limit)</source>
        <translation>Skript nach %1 ms auf Schicht %2 angehalten (Zeitgrenze)</translation>
    </message>
</context>
<context>
    <name>Slice</name>
    <message>
        <source>nothing to print: the models give no extruding move (too thin, open or inside out?)</source>
        <translation>nichts zu drucken: die Modelle ergeben keine extrudierende Bewegung (zu dünn, offen oder mit nach innen gekehrten Flächen?)</translation>
    </message>
</context>
<context>
    <name>SliceScreen</name>
    <message>
        <source>Another slicing job is running</source>
        <translation>Ein anderer Slicing-Auftrag läuft</translation>
    </message>
    <message>
        <source>Slicing was cancelled</source>
        <translation>Das Slicen wurde abgebrochen</translation>
    </message>
    <message>
        <source>Empty GCode </source>
        <translation>Leerer G-Code </translation>
    </message>
    <message>
        <source>There were scripting error(s):<byte value="xd"/>
</source>
        <translation>Beim Skript sind Fehler aufgetreten:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>The generated GCode is outside the work area</source>
        <translation>Der erzeugte G-Code liegt außerhalb des Arbeitsbereichs</translation>
    </message>
    <message>
        <source>Do not show this message again</source>
        <translation>Diese Meldung nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Unsaved GCode: </source>
        <translation>Ungespeicherter G-Code: </translation>
    </message>
    <message>
        <source>Saving GCode file...</source>
        <translation>G-Code-Datei wird gespeichert...</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;: %2</source>
        <translation>Die Datei „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>There is no complete G-code to save.</source>
        <translation>Es gibt keinen vollständigen G-Code zum Speichern.</translation>
    </message>
    <message>
        <source>Failed to start Pellund.app</source>
        <translation>Pellund.app konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large for a slicing profile.</source>
        <translation>Die Datei „%1“ ist zu groß für ein Slicing-Profil.</translation>
    </message>
    <message>
        <source>Loaded GCode Preset</source>
        <translation>Geladenes G-Code-Profil</translation>
    </message>
    <message>
        <source>The edited G-code has not been saved.</source>
        <translation>Der bearbeitete G-Code wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>The GCode is outside the work area. Save it anyway?</source>
        <translation>Der G-Code liegt außerhalb des Arbeitsbereichs. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>The GCode is outside the work area. Print it anyway?</source>
        <translation>Der G-Code liegt außerhalb des Arbeitsbereichs. Trotzdem drucken?</translation>
    </message>
    <message>
        <source>Save anyway</source>
        <translation>Trotzdem speichern</translation>
    </message>
    <message>
        <source>Print anyway</source>
        <translation>Trotzdem drucken</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>UnitSelectorDialog</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;The dimensions of the imported model seem suspicious.&lt;/p&gt;&lt;p&gt;Zyvane&apos;s model space is based on millimeter (mm) units, thus models designed with different units must be resized properly.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Die Abmessungen des importierten Modells wirken verdächtig.&lt;/p&gt;&lt;p&gt;Zyvane rechnet im Modellraum in Millimetern (mm); Modelle in anderen Einheiten müssen daher passend skaliert werden.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Please select the original length unit of your model:</source>
        <translation>Bitte wählen Sie die ursprüngliche Längeneinheit Ihres Modells:</translation>
    </message>
    <message>
        <source>micron</source>
        <translation>Mikrometer</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>foot</source>
        <translation>Fuß</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Skalieren</translation>
    </message>
    <message>
        <source>Length unit of the model</source>
        <translation>Längeneinheit des Modells</translation>
    </message>
</context>
<context>
    <name>WholeFileWriter</name>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>the file name is too long</source>
        <translation>der Dateiname ist zu lang</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>ZVDebug</name>
    <message>
        <source>Zyvane Debug View</source>
        <translation>Zyvane-Debug-Ansicht</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
</context>
<context>
    <name>ZVGCodeEditor</name>
    <message>
        <source>Cannot write file &quot;%1&quot;: %2</source>
        <translation>Die Datei „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>ZVHidContentWidget</name>
    <message>
        <source>Reset to Factory Defaults</source>
        <translation>Werkseinstellungen wiederherstellen</translation>
    </message>
</context>
<context>
    <name>ZVHidField</name>
    <message>
        <source>Shortcut for &apos;%1&apos; is unbound now!</source>
        <translation>Die Tastenkombination für „%1“ ist jetzt nicht belegt!</translation>
    </message>
</context>
<context>
    <name>ZVItemDelegate</name>
    <message>
        <source>Pick a color!</source>
        <translation>Farbe wählen!</translation>
    </message>
</context>
<context>
    <name>ZVPausedLayerSlider</name>
    <message>
        <source>Pause at #</source>
        <translation>Pause bei #</translation>
    </message>
    <message>
        <source>No pause can be placed on layer %1: it has no move to its height.</source>
        <translation>Auf Schicht %1 kann keine Pause gesetzt werden: Keine Bewegung erreicht ihre Höhe.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Pause Marker</source>
        <translation>Pausenmarke</translation>
    </message>
</context>
<context>
    <name>ZVPresetControlPanel</name>
    <message>
        <source>Store</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
</context>
<context>
    <name>ZVPresetWidget</name>
    <message>
        <source>A conflicting printer preset &apos;%1&apos; has been found, and is renamed to &apos;%1 Modified&apos;</source>
        <translation>Ein widersprüchliches Druckerprofil „%1“ wurde gefunden und in „%1 Modified“ umbenannt</translation>
    </message>
    <message>
        <source>Delete the preset &apos;%1&apos;?</source>
        <translation>Das Profil „%1“ löschen?</translation>
    </message>
    <message>
        <source>Store Preset</source>
        <translation>Profil speichern</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>This preset name is reserved or contains invalid characters!</source>
        <translation>Dieser Profilname ist reserviert oder enthält ungültige Zeichen!</translation>
    </message>
    <message>
        <source>Internal error: Failed to store existing preset!</source>
        <translation>Interner Fehler: Das vorhandene Profil konnte nicht gespeichert werden!</translation>
    </message>
    <message>
        <source>There is already a preset using this name.
Do you want to overwrite it?</source>
        <translation>Es gibt bereits ein Profil mit diesem Namen.
Möchten Sie es überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Auto Rename</source>
        <translation>Automatisch umbenennen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cannot import the preset file &quot;%1&quot;: %2</source>
        <translation>Die Profildatei „%1“ kann nicht importiert werden: %2</translation>
    </message>
    <message>
        <source>the file is too large to be a preset</source>
        <translation>die Datei ist zu groß für ein Profil</translation>
    </message>
    <message>
        <source>it holds no JSON object</source>
        <translation>sie enthält kein JSON-Objekt</translation>
    </message>
    <message>
        <source>Import Zyvane Printer Preset</source>
        <translation>Zyvane-Druckerprofil importieren</translation>
    </message>
    <message>
        <source>Cannot write the preset file &quot;%1&quot;: %2</source>
        <translation>Die Profildatei „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Export Zyvane Printer Preset</source>
        <translation>Zyvane-Druckerprofil exportieren</translation>
    </message>
</context>
<context>
    <name>ZVPreviewEditor</name>
    <message>
        <source>Object Name</source>
        <translation>Objektname</translation>
    </message>
    <message>
        <source>Top Layer</source>
        <translation>Oberste Schicht</translation>
    </message>
    <message>
        <source>Seg Type</source>
        <translation>Segmenttyp</translation>
    </message>
    <message>
        <source>ShowTravels</source>
        <translation>Leerfahrten</translation>
    </message>
    <message>
        <source>Single Head</source>
        <translation>Ein Kopf</translation>
    </message>
    <message>
        <source>Dual Mode</source>
        <translation>Dual-Modus</translation>
    </message>
    <message>
        <source>SupportMode</source>
        <translation>Stützmodus</translation>
    </message>
    <message>
        <source>PathColoring</source>
        <translation>Pfadfärbung</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Intersect</source>
        <translation>Schneiden</translation>
    </message>
    <message>
        <source>Don&apos;t intersect</source>
        <translation>Nicht schneiden</translation>
    </message>
    <message>
        <source>Edit Camera</source>
        <translation>Kamera bearbeiten</translation>
    </message>
</context>
<context>
    <name>ZVPreviewManager</name>
    <message>
        <source>This Field can not be modified because 
%1 is still edited.</source>
        <translation>Dieses Feld kann nicht geändert werden, weil 
%1 noch bearbeitet wird.</translation>
    </message>
    <message>
        <source>Item locked!</source>
        <translation>Element gesperrt!</translation>
    </message>
    <message>
        <source>This Field can not be modified because
the indicated item is locked.</source>
        <translation>Dieses Feld kann nicht geändert werden, weil
das markierte Element gesperrt ist.</translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation>Kontextmenü</translation>
    </message>
    <message>
        <source>Preview in Editor Mode</source>
        <translation>Vorschau im Editormodus</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
</context>
</TS>
