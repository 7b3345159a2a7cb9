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
<context>
    <name>FrmMain</name>
    <message>
        <source>Select all</source>
        <translation>Összes kijelölése</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>Kijelölés törlése</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Lerakás</translation>
    </message>
    <message>
        <source>Realign</source>
        <translation>Újrarendezés</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Sokszorozás</translation>
    </message>
    <message>
        <source>Angle snap</source>
        <translation>Szögraszter</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Visszaállítás</translation>
    </message>
    <message>
        <source>Mirror X</source>
        <translation>X tükrözés</translation>
    </message>
    <message>
        <source>MirrorY</source>
        <translation>Y tükrözés</translation>
    </message>
    <message>
        <source>MirrorZ</source>
        <translation>Z tükrözés</translation>
    </message>
    <message>
        <source>Locks or unlocks XYZ values.</source>
        <translation>Az XYZ értékek összekötése vagy szétválasztása.</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Egyenletes</translation>
    </message>
    <message>
        <source>Mirrors the whole workarea including support structures.</source>
        <translation>A teljes munkaterületet tükrözi a támaszokkal együtt.</translation>
    </message>
    <message>
        <source>Mirror X All</source>
        <translation>Minden tükrözése X szerint</translation>
    </message>
    <message>
        <source>SupportBar base thickness</source>
        <translation>Támaszrúd alapvastagsága</translation>
    </message>
    <message>
        <source>Minimum surface steepness:</source>
        <translation>Felület minimális meredeksége:</translation>
    </message>
    <message>
        <source>Automatic supports only from bed</source>
        <translation>Automatikus támaszok csak a tálcáról</translation>
    </message>
    <message>
        <source>Scale by</source>
        <translation>Szorzó</translation>
    </message>
    <message>
        <source>Auto-Generate Support</source>
        <translation>Támaszok automatikus generálása</translation>
    </message>
    <message>
        <source>Clear all the supports</source>
        <translation>Minden támasz törlése</translation>
    </message>
    <message>
        <source>GCode filename ... it's a placeholder for a very long filename.</source>
        <translation>G-kód fájlnév ... egy nagyon hosszú fájlnév helye.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Mind</translation>
    </message>
    <message>
        <source>Head 1</source>
        <translation>1. fej</translation>
    </message>
    <message>
        <source>Head 2</source>
        <translation>2. fej</translation>
    </message>
    <message>
        <source>Head 3</source>
        <translation>3. fej</translation>
    </message>
    <message>
        <source>Head 4</source>
        <translation>4. fej</translation>
    </message>
    <message>
        <source>Visible layers</source>
        <translation>Látható rétegek</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Réteg</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Sor</translation>
    </message>
    <message>
        <source>It appears on the printer's display when layer paused.</source>
        <translation>A nyomtató kijelzőjén jelenik meg, amikor a rétegnél szünetel.</translation>
    </message>
    <message>
        <source>Pause Marker</source>
        <translation>Szünetjelölő</translation>
    </message>
    <message>
        <source>Insert / Remove</source>
        <translation>Beszúrás / Törlés</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Alap</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Felül</translation>
    </message>
    <message>
        <source>Extends</source>
        <translation>Teljes</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Bal</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Elöl</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Jobb</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Alul</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Hátul</translation>
    </message>
    <message>
        <source>Bisect</source>
        <translation>Vágás</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Szétbontás</translation>
    </message>
    <message>
        <source>Dual Extruder Mode</source>
        <translation>Kétfejes mód</translation>
    </message>
    <message>
        <source>Support Mode</source>
        <translation>Támasz mód</translation>
    </message>
    <message>
        <source>Parallel Mode</source>
        <translation>Párhuzamos mód</translation>
    </message>
    <message>
        <source>Mirror mode</source>
        <translation>Tükör mód</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>Tartalék mód</translation>
    </message>
    <message>
        <source>Custom Parallel Distance</source>
        <translation>Egyéni párhuzamos távolság</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Távolság</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Active Dual Extruder Mode&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Aktív kétfejes mód&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;If checked in parallel mode you can specify a custom distance between the heads&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Bekapcsolva párhuzamos módban egyéni távolságot adhat meg a fejek között&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Specify the custom disance between the heads in parallel mode&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Adja meg a fejek egyéni távolságát párhuzamos módban&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on or drag a rectangle around objects with &lt;b&gt;LMB&lt;/b&gt; to select them.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to add object to the current selection.&lt;br/&gt;Use &lt;b&gt;CTRL&lt;/b&gt; to toggle selection.&lt;br/&gt;&lt;b&gt;Mouse wheel&lt;/b&gt; zooms in and out. It also sets viewing target.&lt;br/&gt;View can be rotated around target with &lt;b&gt;right mouse button&lt;/b&gt;.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to pan, and &lt;b&gt;CTRL&lt;/b&gt; to look around.&lt;br/&gt;View can also be panned with &lt;b&gt;middle mouse button&lt;/b&gt;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Kattintson az objektumokra vagy húzzon köréjük téglalapot a &lt;b&gt;bal egérgombbal&lt;/b&gt; a kijelöléshez.&lt;br/&gt;A &lt;b&gt;SHIFT&lt;/b&gt; hozzáadja az objektumot a kijelöléshez.&lt;br/&gt;A &lt;b&gt;CTRL&lt;/b&gt; megfordítja a kijelölést.&lt;br/&gt;Az &lt;b&gt;egérgörgő&lt;/b&gt; nagyít és kicsinyít. A nézet célpontját is beállítja.&lt;br/&gt;A nézet a &lt;b&gt;jobb egérgombbal&lt;/b&gt; forgatható a célpont körül.&lt;br/&gt;A &lt;b&gt;SHIFT&lt;/b&gt; eltolja, a &lt;b&gt;CTRL&lt;/b&gt; körbenézi a nézetet.&lt;br/&gt;A nézet a &lt;b&gt;középső egérgombbal&lt;/b&gt; is eltolható.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click and drag the selected objects with &lt;b&gt;LMB&lt;/b&gt; to move them.&lt;br/&gt;&lt;b&gt;SHIFT&lt;/b&gt; snaps the operation to an axis.&lt;br/&gt;Hold &lt;b&gt;ALT&lt;/b&gt; to clone selected objects.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to move more precisely.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Húzza a kijelölt objektumokat a &lt;b&gt;bal egérgombbal&lt;/b&gt; a mozgatáshoz.&lt;br/&gt;A &lt;b&gt;SHIFT&lt;/b&gt; egy tengelyhez köti a műveletet.&lt;br/&gt;Az &lt;b&gt;ALT&lt;/b&gt; nyomva tartásával klónozza a kijelölt objektumokat.&lt;br/&gt;A &lt;b&gt;CTRL&lt;/b&gt; nyomva tartásával pontosabban mozgat.&lt;/p&gt;&lt;p&gt;A kamera és a kijelölés úgy működik, mint Kijelölés módban.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click and drag the selected objects with &lt;b&gt;LMB&lt;/b&gt; to rotate them.&lt;br/&gt;Use &lt;b&gt;ALT&lt;/b&gt; to roll the objects.&lt;br/&gt;Hold &lt;b&gt;SHIFT&lt;/b&gt; to toggle angle snap.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to rotate more precisely.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Húzza a kijelölt objektumokat a &lt;b&gt;bal egérgombbal&lt;/b&gt; a forgatáshoz.&lt;br/&gt;Az &lt;b&gt;ALT&lt;/b&gt; görgeti az objektumokat.&lt;br/&gt;A &lt;b&gt;SHIFT&lt;/b&gt; nyomva tartása be- és kikapcsolja a szögrasztert.&lt;br/&gt;A &lt;b&gt;CTRL&lt;/b&gt; nyomva tartásával pontosabban forgat.&lt;/p&gt;&lt;p&gt;A kamera és a kijelölés úgy működik, mint Kijelölés módban.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click and drag selected objects with &lt;b&gt;LMB&lt;/b&gt; to resize them.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to resize along one axis.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to resize more precisely.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Húzza a kijelölt objektumokat a &lt;b&gt;bal egérgombbal&lt;/b&gt; az átméretezéshez.&lt;br/&gt;A &lt;b&gt;SHIFT&lt;/b&gt; egy tengely mentén méretez.&lt;br/&gt;A &lt;b&gt;CTRL&lt;/b&gt; nyomva tartásával pontosabban méretez.&lt;/p&gt;&lt;p&gt;A kamera és a kijelölés úgy működik, mint Kijelölés módban.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on a surface to place support bars.&lt;br/&gt;Drag to another surface to make a free-hand bar.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to straighten the bar vertically.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to delete bars.&lt;br/&gt;&lt;b&gt;NUMPAD +/-&lt;/b&gt; adjusts bar size.&lt;br/&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Kattintson egy felületre támaszrudak elhelyezéséhez.&lt;br/&gt;Húzza egy másik felületre szabad kézi rúdhoz.&lt;br/&gt;A &lt;b&gt;SHIFT&lt;/b&gt; függőlegesre állítja a rudat.&lt;br/&gt;A &lt;b&gt;CTRL&lt;/b&gt; nyomva tartásával rudakat töröl.&lt;br/&gt;A &lt;b&gt;NUMPAD +/-&lt;/b&gt; a rúd méretét állítja.&lt;br/&gt;A kamera és a kijelölés úgy működik, mint Kijelölés módban.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on an object's surface with &lt;b&gt;LMB&lt;/b&gt; to align it on the ground.&lt;br/&gt;Drag with &lt;b&gt;LMB&lt;/b&gt; to pick the target surface.&lt;br/&gt;Use &lt;b&gt;ALT&lt;/b&gt; to roll the object around the surface normal.&lt;br/&gt;Hold &lt;b&gt;SHIFT&lt;/b&gt; to toggle angle snap.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Kattintson egy objektum felületére a &lt;b&gt;bal egérgombbal&lt;/b&gt;, hogy arra fektesse a talajra.&lt;br/&gt;Húzza a &lt;b&gt;bal egérgombbal&lt;/b&gt; a célfelület kiválasztásához.&lt;br/&gt;Az &lt;b&gt;ALT&lt;/b&gt; a felület normálisa körül görgeti az objektumot.&lt;br/&gt;A &lt;b&gt;SHIFT&lt;/b&gt; nyomva tartása be- és kikapcsolja a szögrasztert.&lt;/p&gt;&lt;p&gt;A kamera és a kijelölés úgy működik, mint Kijelölés módban.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Specify a plane to cut the object into two individual one.&lt;br/&gt;You can drag the yellow frame to move the cutting plane. Drag the purple arrows to rotate!&lt;br/&gt;Click on purple arrows to rotate and snap by 90 degrees!&lt;br/&gt;You can drop the cutting plane onto the surface of any object by clicking mouse button and the &lt;b&gt;Alt&lt;/b&gt; key.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Adjon meg egy síkot, amely az objektumot két külön részre vágja.&lt;br/&gt;A sárga keret húzásával mozgathatja a vágósíkot. A lila nyilak húzásával forgathatja!&lt;br/&gt;A lila nyilakra kattintva 90 fokonként forgathat!&lt;br/&gt;Egérkattintással és az &lt;b&gt;Alt&lt;/b&gt; billentyűvel bármely objektum felületére ejtheti a vágósíkot.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Models that contain multiple disjoint surfaces can be decomposed, i.e. split into individual objects.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;A több különálló felületből álló modellek szétbonthatók, azaz külön objektumokra bonthatók.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;You can select the desired dual extruder mode from the list.&lt;br/&gt;&lt;br/&gt;- With &lt;i&gt;&lt;u&gt;Dual Extruder Mode&lt;/u&gt;&lt;/i&gt; you can assign an extruder for each object in the project.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Support Mode&lt;/u&gt;&lt;/i&gt; lets you select one of the extruders to create the support bars.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Parallel Mode&lt;/u&gt;&lt;/i&gt; duplicates the objects and prints them simultaneously with the specified shift.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Mirror Mode&lt;/u&gt;&lt;/i&gt; duplicates and mirrors the objects, and prints them simultaneously.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Backup Mode&lt;/u&gt;&lt;/i&gt; helps in case of irresolvable clogging by using the second head as backup.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;A listából választhatja ki a kívánt kétfejes módot.&lt;br/&gt;&lt;br/&gt;- A &lt;i&gt;&lt;u&gt;Kétfejes mód&lt;/u&gt;&lt;/i&gt; a projekt minden objektumához extrudert rendelhet.&lt;br/&gt;- A &lt;i&gt;&lt;u&gt;Támasz mód&lt;/u&gt;&lt;/i&gt; az egyik extrudert választja a támaszrudakhoz.&lt;br/&gt;- A &lt;i&gt;&lt;u&gt;Párhuzamos mód&lt;/u&gt;&lt;/i&gt; megkettőzi az objektumokat, és a megadott eltolással egyszerre nyomtatja őket.&lt;br/&gt;- A &lt;i&gt;&lt;u&gt;Tükör mód&lt;/u&gt;&lt;/i&gt; megkettőzi és tükrözi az objektumokat, és egyszerre nyomtatja őket.&lt;br/&gt;- A &lt;i&gt;&lt;u&gt;Tartalék mód&lt;/u&gt;&lt;/i&gt; megoldhatatlan eltömődésnél a második fejet tartalékként használja.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
</TS>
