<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu">
<context>
    <name>BedCheck</name>
    <message>
        <source>beyond its left edge</source>
        <translation>túl a bal szélén</translation>
    </message>
    <message>
        <source>beyond its right edge</source>
        <translation>túl a jobb szélén</translation>
    </message>
    <message>
        <source>beyond its back edge</source>
        <translation>túl a hátsó szélén</translation>
    </message>
    <message>
        <source>beyond its front edge</source>
        <translation>túl az első szélén</translation>
    </message>
    <message>
        <source>above the printer&apos;s height</source>
        <translation>a nyomtató magassága fölött</translation>
    </message>
    <message>
        <source>below the bed&apos;s surface</source>
        <translation>a tálca felülete alatt</translation>
    </message>
    <message>
        <source>left</source>
        <translation>bal</translation>
    </message>
    <message>
        <source>right</source>
        <translation>jobb</translation>
    </message>
    <message>
        <source>back</source>
        <translation>hátsó</translation>
    </message>
    <message>
        <source>front</source>
        <translation>első</translation>
    </message>
    <message>
        <source>the models lie off the bed</source>
        <translation>a modellek kilógnak a tálcáról</translation>
    </message>
    <message>
        <source>the skirt lies off the bed</source>
        <translation>a szoknya kilóg a tálcáról</translation>
    </message>
    <message>
        <source>the brim lies off the bed</source>
        <translation>a karima kilóg a tálcáról</translation>
    </message>
    <message>
        <source>the raft lies off the bed</source>
        <translation>a tutaj kilóg a tálcáról</translation>
    </message>
    <message>
        <source>the prime pillar lies off the bed</source>
        <translation>az előtöltő oszlop kilóg a tálcáról</translation>
    </message>
    <message>
        <source>switch the skirt off (SkirtEnable), or give it fewer loops (SkirtMinCount, SkirtMinLength) or a smaller offset (SkirtOffset)</source>
        <translation>kapcsolja ki a szoknyát (SkirtEnable), vagy adjon neki kevesebb hurkot (SkirtMinCount, SkirtMinLength) vagy kisebb eltolást (SkirtOffset)</translation>
    </message>
    <message>
        <source>switch the brim off (BrimEnable) or give it fewer loops (BrimCount)</source>
        <translation>kapcsolja ki a karimát (BrimEnable), vagy adjon neki kevesebb hurkot (BrimCount)</translation>
    </message>
    <message>
        <source>switch the raft off (RaftEnable) or give it a smaller offset (RaftOffset)</source>
        <translation>kapcsolja ki a tutajt (RaftEnable), vagy adjon neki kisebb eltolást (RaftOffset)</translation>
    </message>
    <message>
        <source>switch the pillar off (HasPillar)</source>
        <translation>kapcsolja ki az oszlopot (HasPillar)</translation>
    </message>
    <message>
        <source>%1 mm %2</source>
        <translation>%1 mm-rel %2</translation>
    </message>
    <message>
        <source>%1 mm away from the %2 edge</source>
        <translation>%1 mm-rel távolabb a tálca %2 szélétől</translation>
    </message>
    <message>
        <source>move the models %1</source>
        <translation>tolja el a modelleket %1</translation>
    </message>
    <message>
        <source> and </source>
        <translation> és </translation>
    </message>
    <message>
        <source>, or </source>
        <translation>, vagy </translation>
    </message>
    <message>
        <source>%1; on the %2 x %3 mm bed</source>
        <translation>%1; a %2 x %3 mm-es tálcán</translation>
    </message>
    <message>
        <source>head %1&apos;s models lie beyond its reach</source>
        <translation>az %1. fej modelljei kívül esnek a fej elérésén</translation>
    </message>
    <message>
        <source>head %1&apos;s skirt lies beyond its reach</source>
        <translation>az %1. fej szoknyája kívül esik a fej elérésén</translation>
    </message>
    <message>
        <source>head %1&apos;s brim lies beyond its reach</source>
        <translation>az %1. fej peremszegélye kívül esik a fej elérésén</translation>
    </message>
    <message>
        <source>head %1&apos;s raft lies beyond its reach</source>
        <translation>az %1. fej tutaja kívül esik a fej elérésén</translation>
    </message>
    <message>
        <source>head %1&apos;s moves on the prime pillar lie beyond its reach</source>
        <translation>az %1. fej mozgásai a tisztítóoszlopon kívül esnek a fej elérésén</translation>
    </message>
    <message>
        <source>give them to head %1</source>
        <translation>adja őket a %1. fejnek</translation>
    </message>
    <message>
        <source>let head %1 print it (SkirtHead)</source>
        <translation>nyomtassa a %1. fej (SkirtHead)</translation>
    </message>
    <message>
        <source>let head %1 print it (BrimHead)</source>
        <translation>nyomtassa a %1. fej (BrimHead)</translation>
    </message>
    <message>
        <source>let head %1 print it (RaftHead)</source>
        <translation>nyomtassa a %1. fej (RaftHead)</translation>
    </message>
    <message>
        <source>no side of the models has room for it, so make them smaller or fewer</source>
        <translation>a modellek egyik oldalán sincs hely neki, ezért kicsinyítse a modelleket vagy nyomtasson kevesebbet</translation>
    </message>
    <message>
        <source>no shift of the models helps: scale them down, print fewer copies or use a printer with a larger bed</source>
        <translation>a modellek eltolása nem segít: kicsinyítse őket, nyomtasson kevesebb példányt, vagy használjon nagyobb tálcájú nyomtatót</translation>
    </message>
    <message>
        <source>%1, where head 1 reaches X %2 to %3 and head 2 X %4 to %5</source>
        <translation>%1, ahol az 1. fej X %2 és %3 között ér el, a 2. fej X %4 és %5 között</translation>
    </message>
    <message>
        <source>switch the skirt off (SkirtEnable)</source>
        <translation>kapcsolja ki a szoknyát (SkirtEnable)</translation>
    </message>
    <message>
        <source>switch the brim off (BrimEnable)</source>
        <translation>kapcsolja ki a karimát (BrimEnable)</translation>
    </message>
    <message>
        <source>switch the raft off (RaftEnable)</source>
        <translation>kapcsolja ki a tutajt (RaftEnable)</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s models</source>
        <translation>a %1 mm-rel jobbra álló másolat eléri az 1. fej modelljeit</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s skirt</source>
        <translation>a %1 mm-rel jobbra álló másolat eléri az 1. fej szoknyáját</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s brim</source>
        <translation>a %1 mm-rel jobbra álló másolat eléri az 1. fej karimáját</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s raft</source>
        <translation>a %1 mm-rel jobbra álló másolat eléri az 1. fej tutaját</translation>
    </message>
    <message>
        <source>set a Custom Parallel Distance of at least %1 mm</source>
        <translation>állítson be legalább %1 mm egyéni párhuzamos távolságot (Egyéni párhuzamos távolság)</translation>
    </message>
    <message>
        <source>make the models smaller or fewer</source>
        <translation>kicsinyítse a modelleket, vagy nyomtasson kevesebbet</translation>
    </message>
    <message>
        <source>the models lie outside the part of the bed head 1 prints in</source>
        <translation>a modellek kilógnak a tálca azon részéből, ahol az 1. fej nyomtat</translation>
    </message>
    <message>
        <source>the skirt lies outside the part of the bed head 1 prints in</source>
        <translation>a szoknya kilóg a tálca azon részéből, ahol az 1. fej nyomtat</translation>
    </message>
    <message>
        <source>the brim lies outside the part of the bed head 1 prints in</source>
        <translation>a karima kilóg a tálca azon részéből, ahol az 1. fej nyomtat</translation>
    </message>
    <message>
        <source>the raft lies outside the part of the bed head 1 prints in</source>
        <translation>a tutaj kilóg a tálca azon részéből, ahol az 1. fej nyomtat</translation>
    </message>
    <message>
        <source>the prime pillar lies outside the part of the bed head 1 prints in</source>
        <translation>az előtöltő oszlop kilóg a tálca azon részéből, ahol az 1. fej nyomtat</translation>
    </message>
    <message>
        <source>move head %1&apos;s models %2</source>
        <translation>tolja el a %1. fej modelljeit %2</translation>
    </message>
    <message>
        <source>%1, where Parallel Mode lets head 1 print in X %2 to %3 and head 2 prints its copy %4 mm to the right</source>
        <translation>%1, ahol párhuzamos módban az 1. fej X %2 és %3 között nyomtat, a 2. fej pedig %4 mm-rel jobbra nyomtatja a másolatát</translation>
    </message>
    <message>
        <source>%1, where Mirror mode lets head 1 print in X %2 to %3, so that head 2, printing the mirrored copy, stays at least %4 mm away</source>
        <translation>%1, ahol tükör módban az 1. fej X %2 és %3 között nyomtat, hogy a tükrözött másolatot nyomtató 2. fej legalább %4 mm-re maradjon</translation>
    </message>
    <message>
        <source>%1, where Backup Mode lets head 1 print in X %2 to %3, which head 2 reaches as well</source>
        <translation>%1, ahol tartalék módban az 1. fej X %2 és %3 között nyomtat, amit a 2. fej is elér</translation>
    </message>
    <message>
        <source>move them towards the bed&apos;s centre, scale them down or print fewer copies</source>
        <translation>tolja őket a tálca közepe felé, kicsinyítse őket, vagy nyomtasson kevesebb példányt</translation>
    </message>
    <message>
        <source>%1 mm beyond its round edge</source>
        <translation>%1 mm-rel túl a kerek szélén</translation>
    </message>
    <message>
        <source>the raft lifts the models %1 mm above the printer&apos;s height (switch the raft off (RaftEnable) or make the models lower)</source>
        <translation>a raft %1 mm-rel a nyomtató magassága fölé emeli a modelleket (kapcsolja ki a raftot (RaftEnable), vagy tegye alacsonyabbá a modelleket)</translation>
    </message>
    <message>
        <source>the top of the models on the raft leaves %1 mm above it for the lift at the end: the printer is %2 mm tall</source>
        <translation>a raftra helyezett modellek teteje fölött %1 mm marad a végső emelésre: a nyomtató %2 mm magas</translation>
    </message>
    <message>
        <source>the top of the models leaves %1 mm above it for the lift at the end: the printer is %2 mm tall</source>
        <translation>a modellek teteje fölött %1 mm marad a végső emelésre: a nyomtató %2 mm magas</translation>
    </message>
    <message>
        <source>the head rises to %1 mm; make the models lower</source>
        <translation>a fej %1 mm-ig emelkedik; tegye alacsonyabbá a modelleket</translation>
    </message>
    <message>
        <source>head 1 reaches no part of the bed: the heads stand %1 mm apart</source>
        <translation>az 1. fej a tálca egyetlen részét sem éri el: a fejek %1 mm-re vannak egymástól</translation>
    </message>
    <message>
        <source>Parallel Mode leaves head 1 no part of the bed to print in: head 2 prints its copy %1 mm to the right</source>
        <translation>párhuzamos módban az 1. fejnek nem marad része a tálcából, ahol nyomtathat: a 2. fej %1 mm-rel jobbra nyomtatja a másolatát</translation>
    </message>
    <message>
        <source>Mirror mode leaves head 1 no part of the bed to print in: the heads stand %1 mm apart</source>
        <translation>tükör módban az 1. fejnek nem marad része a tálcából, ahol nyomtathat: a fejek %1 mm-re vannak egymástól</translation>
    </message>
    <message>
        <source>Backup Mode leaves head 1 no part of the bed to print in: the heads stand %1 mm apart</source>
        <translation>tartalék módban az 1. fejnek nem marad része a tálcából, ahol nyomtathat: a fejek %1 mm-re vannak egymástól</translation>
    </message>
    <message>
        <source>choose another dual-head mode</source>
        <translation>válasszon másik kétfejes módot</translation>
    </message>
    <message>
        <source>set a Custom Parallel Distance below %1 mm</source>
        <translation>állítson be %1 mm-nél kisebb egyéni párhuzamos távolságot (Egyéni párhuzamos távolság)</translation>
    </message>
    <message>
        <source>head 2 cannot print its copy %1 mm to the right: the heads stand %2 mm apart</source>
        <translation>a 2. fej nem tudja %1 mm-rel jobbra nyomtatni a másolatát: a fejek %2 mm-re vannak egymástól</translation>
    </message>
    <message>
        <source>the models&apos; copy %1 mm to the right lies off the bed</source>
        <translation>a modellek %1 mm-rel jobbra álló másolata kilóg a tálcáról</translation>
    </message>
    <message>
        <source>the skirt&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>a szoknya %1 mm-rel jobbra álló másolata kilóg a tálcáról</translation>
    </message>
    <message>
        <source>the brim&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>a karima %1 mm-rel jobbra álló másolata kilóg a tálcáról</translation>
    </message>
    <message>
        <source>the raft&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>a tutaj %1 mm-rel jobbra álló másolata kilóg a tálcáról</translation>
    </message>
    <message>
        <source>the prime pillar&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>az előtöltő oszlop %1 mm-rel jobbra álló másolata kilóg a tálcáról</translation>
    </message>
    <message>
        <source>the head moves %1 mm %2</source>
        <translation>a fej %1 mm-rel %2 mozog</translation>
    </message>
    <message>
        <source>raise ZAdjust, now %1 mm</source>
        <translation>növelje a ZAdjust értékét, most %1 mm</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Loading object file...</source>
        <translation>Objektumfájl betöltése...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Letöltés...</translation>
    </message>
    <message>
        <source>Could not download %1: %2</source>
        <translation>%1 nem tölthető le: %2</translation>
    </message>
    <message>
        <source>nothing was received</source>
        <translation>semmi sem érkezett</translation>
    </message>
    <message>
        <source>Export object:</source>
        <translation>Objektum exportálása:</translation>
    </message>
    <message>
        <source>Export scene</source>
        <translation>Jelenet exportálása</translation>
    </message>
    <message>
        <source>Export selected objects</source>
        <translation>Kijelölt objektumok exportálása</translation>
    </message>
    <message>
        <source>Objects can be exported as STL (.stl) or Wavefront OBJ (.obj) only, not as %1.</source>
        <translation>Objektumok csak STL (.stl) vagy Wavefront OBJ (.obj) formátumba exportálhatók, %1 formátumba nem.</translation>
    </message>
</context>
<context>
    <name>Faces</name>
    <message>
        <source>Error loading picture.</source>
        <translation>Hiba a kép betöltésekor.</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>A fájl nem található</translation>
    </message>
    <message>
        <source>The file type &quot;%1&quot; is not a mesh format that can be read.</source>
        <translation>A(z) &quot;%1&quot; fájltípus nem olvasható hálóformátum.</translation>
    </message>
    <message numerus="yes">
        <source>Error loading picture. %1 x %2 pixels is above the limit of %n pixels.</source>
        <translation>
            <numerusform>Hiba a kép betöltésekor. A %1 x %2 képpontos méret meghaladja a %n képpontos korlátot.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>Unknown error</source>
        <translation>Ismeretlen hiba</translation>
    </message>
    <message>
        <source>The project has been modified.</source>
        <translation>A projekt megváltozott.</translation>
    </message>
    <message>
        <source>Do you want to save your changes?</source>
        <translation>Szeretné menteni a módosításokat?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Igen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Elvetés</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Loading project file...</source>
        <translation>Projektfájl betöltése...</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; is empty.</source>
        <translation>A(z) „%1” projektfájl üres.</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>%1 nem menthető: %2</translation>
    </message>
    <message>
        <source>Saving project file...</source>
        <translation>Projektfájl mentése...</translation>
    </message>
    <message>
        <source>Cannot open the project &quot;%1&quot;: %2</source>
        <translation>A(z) &quot;%1&quot; projekt nem nyitható meg: %2</translation>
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
        <source>GCode filename ... it&apos;s a placeholder for a very long filename.</source>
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
        <source>It appears on the printer&apos;s display when layer paused.</source>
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
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on an object&apos;s surface with &lt;b&gt;LMB&lt;/b&gt; to align it on the ground.&lt;br/&gt;Drag with &lt;b&gt;LMB&lt;/b&gt; to pick the target surface.&lt;br/&gt;Use &lt;b&gt;ALT&lt;/b&gt; to roll the object around the surface normal.&lt;br/&gt;Hold &lt;b&gt;SHIFT&lt;/b&gt; to toggle angle snap.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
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
        <translation>Mentetlen G-kód: </translation>
    </message>
    <message>
        <source>Multiply object</source>
        <translation>Objektum sokszorozása</translation>
    </message>
    <message>
        <source>Multiply objects</source>
        <translation>Objektumok sokszorozása</translation>
    </message>
    <message>
        <source>How many total instances you want?</source>
        <translation>Összesen hány példányt szeretne?</translation>
    </message>
    <message>
        <source>Invalid number format.</source>
        <translation>Érvénytelen számformátum.</translation>
    </message>
    <message>
        <source>Can not multiply by negative numbers.</source>
        <translation>Negatív számmal nem lehet sokszorozni.</translation>
    </message>
    <message>
        <source>You are not connected to the internet!</source>
        <translation>Nincs internetkapcsolat!</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Frissítések keresése</translation>
    </message>
    <message>
        <source>Looks like Zyvane started for the first time.
Do you want to check for updates on application startup?</source>
        <translation>Úgy tűnik, a Zyvane először indult el.
Keressen frissítéseket a program indításakor?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Igen</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nem</translation>
    </message>
    <message>
        <source>These objects could not be split and stay as they were:</source>
        <translation>Ezek az objektumok nem bonthatók szét, változatlanok maradnak:</translation>
    </message>
    <message>
        <source>GCode:</source>
        <translation>G-kód:</translation>
    </message>
    <message>
        <source>Project:</source>
        <translation>Projekt:</translation>
    </message>
    <message numerus="yes">
        <source>Can not make more than %n objects.</source>
        <translation>
            <numerusform>Legfeljebb %n objektum hozható létre.</numerusform>
        </translation>
    </message>
    <message>
        <source>unknown failure</source>
        <translation>ismeretlen hiba</translation>
    </message>
    <message>
        <source>There is no object to cut.</source>
        <translation>Nincs elvágható objektum.</translation>
    </message>
    <message>
        <source>These objects were not cut and stay as they were:</source>
        <translation>Ezek az objektumok nem lettek elvágva, változatlanok maradnak:</translation>
    </message>
    <message>
        <source>%1: the plane does not divide it into two parts</source>
        <translation>%1: a sík nem osztja két részre</translation>
    </message>
    <message>
        <source>The support bars were removed, as every cut removes them; Undo (Ctrl+Z) brings them back.</source>
        <translation>A támaszrudak törlődtek, ahogy minden vágásnál; a Visszavonás (Ctrl+Z) visszahozza őket.</translation>
    </message>
</context>
<context>
    <name>FrmOptions</name>
    <message>
        <source>Options</source>
        <translation>Beállítások</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Általános</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Nyelv</translation>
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
        <translation>Internethasználat</translation>
    </message>
    <message>
        <source>Check for updates on startup</source>
        <translation>Frissítések keresése indításkor</translation>
    </message>
    <message>
        <source>Check for updates now</source>
        <translation>Frissítések keresése most</translation>
    </message>
    <message>
        <source>Share usage statistics to help improve Zyvane</source>
        <translation>Használati statisztika küldése a Zyvane fejlesztéséhez</translation>
    </message>
    <message>
        <source>Slicer CPU usage</source>
        <translation>A szeletelő processzorhasználata</translation>
    </message>
    <message>
        <source>Maximum number of cores</source>
        <translation>Magok legnagyobb száma</translation>
    </message>
    <message>
        <source>Thread priority</source>
        <translation>Szál prioritása</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normál</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Magas</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Szerkesztő</translation>
    </message>
    <message>
        <source>Panel alignment</source>
        <translation>Panelek igazítása</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Balra</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Középre</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Jobbra</translation>
    </message>
    <message>
        <source>Autohide</source>
        <translation>Automatikus elrejtés</translation>
    </message>
    <message>
        <source>Disable &quot;The generated GCode is outside the work area&quot; pop-up window</source>
        <translation>„A létrehozott G-kód kilóg a munkaterületről” ablak kikapcsolása</translation>
    </message>
    <message>
        <source>File handling</source>
        <translation>Fájlkezelés</translation>
    </message>
    <message>
        <source>GCode file extensions</source>
        <translation>G-kód fájlkiterjesztések</translation>
    </message>
    <message>
        <source>gcode; gco</source>
        <translation>gcode; gco</translation>
    </message>
    <message>
        <source>Semicolon separated list. Example: &quot;gcode; gco&quot;. First extension is used for saving.</source>
        <translation>Pontosvesszővel elválasztott lista, például „gcode; gco”. Mentéskor az első kiterjesztés érvényes.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Alapértékek</translation>
    </message>
    <message>
        <source>Sliced GCode filename prefix</source>
        <translation>Szeletelt G-kód fájlnév előtagja</translation>
    </message>
    <message>
        <source>suffix</source>
        <translation>utótag</translation>
    </message>
    <message>
        <source>Remember different paths for each file types (project/model/gcode).</source>
        <translation>Külön útvonal megjegyzése minden fájltípushoz (projekt/modell/G-kód).</translation>
    </message>
    <message>
        <source>Ignore unknown gcode</source>
        <translation>Ismeretlen G-kód figyelmen kívül hagyása</translation>
    </message>
    <message>
        <source>Import slicer presets of 1.14</source>
        <translation>1.14-es szeletelési profilok importálása</translation>
    </message>
    <message>
        <source>Associated file types</source>
        <translation>Társított fájltípusok</translation>
    </message>
    <message>
        <source>*.zvprj</source>
        <translation>*.zvprj</translation>
    </message>
    <message>
        <source>Zyvane project</source>
        <translation>Zyvane projekt</translation>
    </message>
    <message>
        <source>*.zvsp</source>
        <translation>*.zvsp</translation>
    </message>
    <message>
        <source>Zyvane slicer preset</source>
        <translation>Zyvane szeletelési profil</translation>
    </message>
    <message>
        <source>*.stl</source>
        <translation>*.stl</translation>
    </message>
    <message>
        <source>3d model file</source>
        <translation>3D modellfájl</translation>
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
        <translation>G-kód fájl</translation>
    </message>
    <message>
        <source>Associate
now!</source>
        <translation>Társítás
most!</translation>
    </message>
    <message>
        <source>Note that you can&apos;t remove existing associations.</source>
        <translation>A meglévő társítások nem távolíthatók el.</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Grafika</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Betűméret</translation>
    </message>
    <message>
        <source>Extra Small</source>
        <translation>Nagyon kicsi</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Kicsi</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Közepes</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Nagy</translation>
    </message>
    <message>
        <source>Extra Large</source>
        <translation>Nagyon nagy</translation>
    </message>
    <message>
        <source>Rendering API</source>
        <translation>Grafikus API</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Select rendering API on program startup.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Auto&lt;/span&gt;: The program (Qt) will chose the best API based on the current OpenGL capabilities. Probably it will chose OpenGL.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;OpenGL&lt;/span&gt;: Delivers best performance and graphics quality. Recommended for AMD and NVidia GPUs.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Direct3D&lt;/span&gt;: It will run on a wider range of GPUs. Accessing Direct3D through the ANGLE project. Only &quot;legacy&quot; object display mode and &quot;legacy&amp;compressed&quot; gcode display modes are supported.&lt;br/&gt;&lt;br/&gt;Hint: If something&apos;s wrong, make sure you&apos;re using the latest drivers of your GPU.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;MAC&lt;/span&gt;: This setting have no effect. OpenGL is used.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;A program indításakor használt grafikus API kiválasztása.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Auto&lt;/span&gt;: A program (Qt) az OpenGL képességei alapján a legjobb API-t választja, valószínűleg az OpenGL-t.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;OpenGL&lt;/span&gt;: A legjobb teljesítményt és képminőséget adja. AMD és NVidia grafikus kártyákhoz ajánlott.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Direct3D&lt;/span&gt;: Több grafikus kártyán fut; a Direct3D-t az ANGLE projekten keresztül éri el. Csak a „legacy” objektummegjelenítés és a „legacy&amp;compressed” G-kód megjelenítés támogatott.&lt;br/&gt;&lt;br/&gt;Tipp: Ha valami nem működik, ellenőrizze, hogy a grafikus kártya legújabb illesztőprogramja van-e telepítve.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;MAC&lt;/span&gt;: Ennek a beállításnak nincs hatása, OpenGL-t használ.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>OpenGL</source>
        <translation>OpenGL</translation>
    </message>
    <message>
        <source>Legacy</source>
        <translation>Hagyományos</translation>
    </message>
    <message>
        <source>Object viewer</source>
        <translation>Objektumnézet</translation>
    </message>
    <message>
        <source>Mark objects outside the workarea</source>
        <translation>Munkaterületen kívüli objektumok jelölése</translation>
    </message>
    <message>
        <source>Show backfaces</source>
        <translation>Hátlapok mutatása</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Átlátszó</translation>
    </message>
    <message>
        <source>Environment mapping</source>
        <translation>Környezettérkép</translation>
    </message>
    <message>
        <source>Zuzor shader</source>
        <translation>Zuzor árnyaló</translation>
    </message>
    <message>
        <source>GCode viewer</source>
        <translation>G-kód nézet</translation>
    </message>
    <message>
        <source>Environment mapping (Legacy mode only)</source>
        <translation>Környezettérkép (csak hagyományos módban)</translation>
    </message>
    <message>
        <source>Graphics system information</source>
        <translation>Grafikus rendszer adatai</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Billentyűzet</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Színek</translation>
    </message>
    <message>
        <source>grSegTypeColors</source>
        <translation>grSegTypeColors</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Ismeretlen</translation>
    </message>
    <message>
        <source>Grayed</source>
        <translation>Szürkített</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>Perem</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Hurok</translation>
    </message>
    <message>
        <source>HShell</source>
        <translation>V-héj</translation>
    </message>
    <message>
        <source>Infill</source>
        <translation>Kitöltés</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Támasz</translation>
    </message>
    <message>
        <source>SoftSupport</source>
        <translation>Lágy támasz</translation>
    </message>
    <message>
        <source>SupportTouch</source>
        <translation>Támaszérintkezés</translation>
    </message>
    <message>
        <source>Skirt</source>
        <translation>Szoknya</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>Tutaj</translation>
    </message>
    <message>
        <source>OuterHair</source>
        <translation>Külső hajszál</translation>
    </message>
    <message>
        <source>InnerHair</source>
        <translation>Belső hajszál</translation>
    </message>
    <message>
        <source>Pillar</source>
        <translation>Oszlop</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Üresjárat</translation>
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
        <translation>Vágólapra</translation>
    </message>
    <message>
        <source>Load from Clipboard</source>
        <translation>Vágólapról</translation>
    </message>
    <message>
        <source>Load Defaults</source>
        <translation>Alapértékek</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Nyomtató</translation>
    </message>
    <message>
        <source>Printer presets</source>
        <translation>Nyomtatóprofilok</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Méret</translation>
    </message>
    <message>
        <source>Width (X)</source>
        <translation>Szélesség (X)</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Depth (Y)</source>
        <translation>Mélység (Y)</translation>
    </message>
    <message>
        <source>Height (Z)</source>
        <translation>Magasság (Z)</translation>
    </message>
    <message>
        <source>Coordinate system</source>
        <translation>Koordináta-rendszer</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Origó</translation>
    </message>
    <message>
        <source>+ Direction</source>
        <translation>+ irány</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Eltolás</translation>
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
        <translation>Bal első sarok</translation>
    </message>
    <message>
        <source>Circular platform</source>
        <translation>Kör alakú tálca</translation>
    </message>
    <message>
        <source>0,0 position on bed is at </source>
        <translation>A tálca 0,0 pontja itt van: </translation>
    </message>
    <message>
        <source>GCode Header</source>
        <translation>Kezdő G-kód</translation>
    </message>
    <message>
        <source>Change Icon...</source>
        <translation>Ikon módosítása...</translation>
    </message>
    <message>
        <source>GCode Footer</source>
        <translation>Záró G-kód</translation>
    </message>
    <message>
        <source>Dual Extruder</source>
        <translation>Két extruder</translation>
    </message>
    <message>
        <source>Work area offset</source>
        <translation>Munkaterület eltolása</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;You can select if the printer has dual extruder&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Itt adhatja meg, hogy a nyomtatónak két extrudere van-e&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Filament price/meter</source>
        <translation>Filament ára/méter</translation>
    </message>
    <message>
        <source>Specify in the form &quot;name1=price1; name2=price2;...&quot;</source>
        <translation>Megadás ebben a formában: „név1=ár1; név2=ár2;...”</translation>
    </message>
    <message>
        <source>PLA=0.091; ABS=0.075; PVA=0.15</source>
        <translation>PLA=0.091; ABS=0.075; PVA=0.15</translation>
    </message>
    <message>
        <source>GCode viewer acceleration estimation</source>
        <translation>Gyorsulásbecslés a G-kód nézetben</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;When a GCode is loaded, this option will estimate accelerated/decelerated times (unless the GCode already sliced with embedded acceleration).&lt;/p&gt;&lt;p&gt;The acceleration simulation takes significantly more processing time, &apos;though.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;G-kód betöltésekor ez a beállítás megbecsüli a gyorsítási és lassítási időket (kivéve, ha a G-kódot már beágyazott gyorsítással szeletelték).&lt;/p&gt;&lt;p&gt;A gyorsulás szimulációja viszont lényegesen több számítási időt igényel.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Max acceleration</source>
        <translation>Max. gyorsulás</translation>
    </message>
    <message>
        <source> mm/s^2</source>
        <translation> mm/s^2</translation>
    </message>
    <message>
        <source>Corner coefficient</source>
        <translation>Sarokegyüttható</translation>
    </message>
    <message>
        <source>Min speed</source>
        <translation>Min. sebesség</translation>
    </message>
    <message>
        <source> mm/s</source>
        <translation> mm/s</translation>
    </message>
    <message>
        <source>Time step</source>
        <translation>Időlépés</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Névjegy</translation>
    </message>
    <message>
        <source>Zyvane version x.y</source>
        <translation>Zyvane x.y verzió</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>In order to use the selected Rendering API, You must restart the application.</source>
        <translation>A kiválasztott grafikus API használatához újra kell indítani az alkalmazást.</translation>
    </message>
    <message>
        <source>In order to use the selected Font Size, You must restart the application.</source>
        <translation>A kiválasztott betűméret használatához újra kell indítani az alkalmazást.</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>Jelenlegi verzió</translation>
    </message>
    <message>
        <source>No slicer presets of version 1.14 could be read.</source>
        <translation>Egyetlen 1.14-es szeletelési profil sem olvasható be.</translation>
    </message>
    <message numerus="yes">
        <source>%n slicer preset(s) of version 1.14 imported.</source>
        <translation>
            <numerusform>%n db 1.14-es szeletelési profil importálva.</numerusform>
        </translation>
    </message>
    <message>
        <source>Segment Type Colors</source>
        <translation>Színek szakasztípus szerint</translation>
    </message>
    <message>
        <source>Extrusion Rate Colors</source>
        <translation>Színek extrudálási arány szerint</translation>
    </message>
    <message>
        <source>Feed Rate Colors</source>
        <translation>Színek előtolás szerint</translation>
    </message>
    <message>
        <source>Tool Head Colors</source>
        <translation>Színek nyomtatófej szerint</translation>
    </message>
</context>
<context>
    <name>FrmSlicer</name>
    <message>
        <source>Slice</source>
        <translation>Szeletelés</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mód</translation>
    </message>
    <message>
        <source>Switch to Easy mode</source>
        <translation>Egyszerű módra</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Profilok</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Betöltés</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Tárolás</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Load Defaults</source>
        <translation>Alapértékek</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importálás</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportálás</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Előnézet</translation>
    </message>
    <message>
        <source>Hints</source>
        <translation>Tippek</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>Alap</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Felbontás</translation>
    </message>
    <message>
        <source>Extrusion Width</source>
        <translation>Extrudálási szélesség</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Layer Height</source>
        <translation>Rétegmagasság</translation>
    </message>
    <message>
        <source>Draw Speed</source>
        <translation>Nyomtatási sebesség</translation>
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
        <translation>Filament átmérője</translation>
    </message>
    <message>
        <source>Flow Adjust</source>
        <translation>Anyagáram-korrekció</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Vertical Shell</source>
        <translation>Függőleges héj</translation>
    </message>
    <message>
        <source>Loop Count</source>
        <translation>Hurkok száma</translation>
    </message>
    <message numerus="yes">
        <source> loops</source>
        <translation>
            <numerusform> hurok</numerusform>
        </translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Vastagság</translation>
    </message>
    <message>
        <source>VS_hthick</source>
        <translation>VS_hthick</translation>
    </message>
    <message>
        <source>Lock H and V Shell Thickness</source>
        <translation>V- és F-héj vastagságának összekötése</translation>
    </message>
    <message>
        <source>Lock or unlock vertical and horizontal shell thickness</source>
        <translation>A függőleges és vízszintes héj vastagságának összekötése vagy szétválasztása</translation>
    </message>
    <message>
        <source>Vertical Shell Offset</source>
        <translation>Függ. héj eltolása</translation>
    </message>
    <message>
        <source>Perimeter Width</source>
        <translation>Perem szélessége</translation>
    </message>
    <message>
        <source>Perimeter Speed</source>
        <translation>Perem sebessége</translation>
    </message>
    <message>
        <source>Loop Density/Width</source>
        <translation>Hurok sűrűség/szélesség</translation>
    </message>
    <message>
        <source>Loop/Infill Overlap</source>
        <translation>Hurok/kitöltés átfedés</translation>
    </message>
    <message>
        <source> EW</source>
        <translation> EW</translation>
    </message>
    <message>
        <source>Path Smoothing</source>
        <translation>Útvonal simítása</translation>
    </message>
    <message>
        <source>Fix winding errors</source>
        <translation>Körüljárási hibák javítása</translation>
    </message>
    <message>
        <source>Top/Bottom Shell</source>
        <translation>Felső/alsó héj</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Típus</translation>
    </message>
    <message>
        <source>Parallel lines</source>
        <translation>Párhuzamos vonalak</translation>
    </message>
    <message>
        <source>Concentric</source>
        <translation>Koncentrikus</translation>
    </message>
    <message>
        <source>Top/Bottom Layers</source>
        <translation>Felső/alsó rétegek</translation>
    </message>
    <message>
        <source>Number of Top shell layers</source>
        <translation>Felső héjrétegek száma</translation>
    </message>
    <message>
        <source>Number of bottom shell layers</source>
        <translation>Alsó héjrétegek száma</translation>
    </message>
    <message>
        <source>Lock or unlock top and bottom shell layer count values</source>
        <translation>A felső és alsó héjrétegek számának összekötése vagy szétválasztása</translation>
    </message>
    <message>
        <source>HShell thickness</source>
        <translation>V-héj vastagsága</translation>
    </message>
    <message>
        <source>Density/Width</source>
        <translation>Sűrűség/szélesség</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Sebesség</translation>
    </message>
    <message>
        <source>Min.Line Length</source>
        <translation>Min. vonalhossz</translation>
    </message>
    <message>
        <source>ZigZag Optimization</source>
        <translation>Cikcakk optimalizálás</translation>
    </message>
    <message>
        <source>Angle/Increment</source>
        <translation>Szög/lépés</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Enable Micro-Travels</source>
        <translation>Mikro-üresjáratok</translation>
    </message>
    <message>
        <source>Infill</source>
        <translation>Kitöltés</translation>
    </message>
    <message>
        <source>Square grid</source>
        <translation>Négyzetrács</translation>
    </message>
    <message>
        <source>Triangle grid</source>
        <translation>Háromszögrács</translation>
    </message>
    <message>
        <source>45 degree</source>
        <translation>45 fok</translation>
    </message>
    <message>
        <source>36 degree</source>
        <translation>36 fok</translation>
    </message>
    <message>
        <source>30 degree</source>
        <translation>30 fok</translation>
    </message>
    <message>
        <source>Vase Mode</source>
        <translation>Váza mód</translation>
    </message>
    <message>
        <source>Spiralize</source>
        <translation>Spirál</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Haladó</translation>
    </message>
    <message>
        <source>Islands</source>
        <translation>Szigetek</translation>
    </message>
    <message>
        <source>Perimeter Gap</source>
        <translation>Perem hézag</translation>
    </message>
    <message>
        <source>LeadIn/Out Length</source>
        <translation>Be-/kivezetés hossza</translation>
    </message>
    <message>
        <source>LeadIn/Out Angle</source>
        <translation>Be-/kivezetés szöge</translation>
    </message>
    <message>
        <source>Enable LeadOut Wipe</source>
        <translation>Törlés kivezetéskor</translation>
    </message>
    <message>
        <source>Entry Direction</source>
        <translation>Belépési irány</translation>
    </message>
    <message>
        <source>Don&apos;t care</source>
        <translation>Mindegy</translation>
    </message>
    <message>
        <source>Random position</source>
        <translation>Véletlen hely</translation>
    </message>
    <message>
        <source>North</source>
        <translation>Észak</translation>
    </message>
    <message>
        <source>South</source>
        <translation>Dél</translation>
    </message>
    <message>
        <source>East</source>
        <translation>Kelet</translation>
    </message>
    <message>
        <source>West</source>
        <translation>Nyugat</translation>
    </message>
    <message>
        <source>Spinning</source>
        <translation>Forgó</translation>
    </message>
    <message>
        <source>Entry Direction Weights</source>
        <translation>Belépési irány súlyai</translation>
    </message>
    <message>
        <source>Facing Towards Entry Dir.</source>
        <translation>Belépési irány felé</translation>
    </message>
    <message>
        <source>Proper Corner Angle</source>
        <translation>Megfelelő sarokszög</translation>
    </message>
    <message>
        <source>Near to Previous Point</source>
        <translation>Közel az előző ponthoz</translation>
    </message>
    <message>
        <source>Drawing Order</source>
        <translation>Rajzolási sorrend</translation>
    </message>
    <message>
        <source>Warmup Fill</source>
        <translation>Bemelegítő kitöltés</translation>
    </message>
    <message>
        <source>Alternating Loop Direction</source>
        <translation>Váltakozó hurokirány</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Támasz</translation>
    </message>
    <message>
        <source>Support Width</source>
        <translation>Támasz szélessége</translation>
    </message>
    <message>
        <source>Soft Support Width</source>
        <translation>Lágy támasz szélessége</translation>
    </message>
    <message>
        <source>Speed Multiply</source>
        <translation>Sebességszorzó</translation>
    </message>
    <message>
        <source>Speeds</source>
        <translation>Sebességek</translation>
    </message>
    <message>
        <source>Travel Speed</source>
        <translation>Üresjárati sebesség</translation>
    </message>
    <message>
        <source>Vertical Speed</source>
        <translation>Függőleges sebesség</translation>
    </message>
    <message>
        <source>Retract/Prime Speed</source>
        <translation>Visszahúzás/előtöltés</translation>
    </message>
    <message>
        <source>Minimum Island Time</source>
        <translation>Min. szigetidő</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Minimum Layer Time</source>
        <translation>Min. rétegidő</translation>
    </message>
    <message>
        <source>Minimum Draw Speed</source>
        <translation>Min. nyomtatási seb.</translation>
    </message>
    <message>
        <source>Far Travel</source>
        <translation>Távoli üresjárat</translation>
    </message>
    <message>
        <source>Elevation (Z-Hop)</source>
        <translation>Emelés (Z-hop)</translation>
    </message>
    <message>
        <source>Retract Length</source>
        <translation>Visszahúzás hossza</translation>
    </message>
    <message>
        <source>Prime Length</source>
        <translation>Előtöltés hossza</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Küszöb</translation>
    </message>
    <message>
        <source>Crossing Perimeters</source>
        <translation>Perem keresztezése</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Soha</translation>
    </message>
    <message>
        <source>Use Threshold</source>
        <translation>Küszöb szerint</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Mindig</translation>
    </message>
    <message>
        <source>Avoiding Crossing</source>
        <translation>Keresztezés elkerülése</translation>
    </message>
    <message>
        <source>Connecting Different Types</source>
        <translation>Eltérő típusok összekötése</translation>
    </message>
    <message>
        <source>Connecting Same Types</source>
        <translation>Azonos típusok összekötése</translation>
    </message>
    <message>
        <source>Avoid Crossing Perimeters</source>
        <translation>Perem keresztezésének elkerülése</translation>
    </message>
    <message>
        <source>Island Hopping</source>
        <translation>Szigetváltás</translation>
    </message>
    <message>
        <source>Straight</source>
        <translation>Egyenes</translation>
    </message>
    <message>
        <source>Shortest</source>
        <translation>Legrövidebb</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Kiegyensúlyozott</translation>
    </message>
    <message>
        <source>Evasion Threshold</source>
        <translation>Kitérési küszöb</translation>
    </message>
    <message>
        <source>Foundation</source>
        <translation>Alapozás</translation>
    </message>
    <message>
        <source>First layer</source>
        <translation>Első réteg</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Magasság</translation>
    </message>
    <message>
        <source>Extr. Adj.</source>
        <translation>Extr. korr.</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Hőmérséklet</translation>
    </message>
    <message>
        <source>Z Adjust</source>
        <translation>Z korrekció</translation>
    </message>
    <message>
        <source>Skirt</source>
        <translation>Szoknya</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Eltolás</translation>
    </message>
    <message>
        <source>Min. Length</source>
        <translation>Min. hossz</translation>
    </message>
    <message>
        <source>Min. Count</source>
        <translation>Min. szám</translation>
    </message>
    <message>
        <source>Brim</source>
        <translation>Karima</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>Tutaj</translation>
    </message>
    <message>
        <source>Load PLA Config</source>
        <translation>PLA beállítás betöltése</translation>
    </message>
    <message>
        <source>Load ABS PerfBoard Config</source>
        <translation>ABS PerfBoard beállítás betöltése</translation>
    </message>
    <message>
        <source>Raise 1st Object Layer</source>
        <translation>1. objektumréteg emelése</translation>
    </message>
    <message>
        <source>Only Under Support</source>
        <translation>Csak támasz alatt</translation>
    </message>
    <message>
        <source>Insert before</source>
        <translation>Beszúrás elé</translation>
    </message>
    <message>
        <source>Insert after</source>
        <translation>Beszúrás után</translation>
    </message>
    <message>
        <source>Load Example Table</source>
        <translation>Példatábla betöltése</translation>
    </message>
    <message>
        <source>Fan Speed</source>
        <translation>Ventilátor sebessége</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Disable Fan on First </source>
        <translation>Ventilátor ki az első </translation>
    </message>
    <message numerus="yes">
        <source> layers</source>
        <translation>
            <numerusform> rétegen</numerusform>
        </translation>
    </message>
    <message>
        <source>Fan 2 Speed</source>
        <translation>2. ventilátor sebessége</translation>
    </message>
    <message>
        <source>Heating</source>
        <translation>Fűtés</translation>
    </message>
    <message>
        <source>Bed Temperature</source>
        <translation>Tálca hőmérséklete</translation>
    </message>
    <message>
        <source> °C</source>
        <translation> °C</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Várakozás</translation>
    </message>
    <message>
        <source>Head Temperature</source>
        <translation>Fej hőmérséklete</translation>
    </message>
    <message>
        <source>Head 2 Temperature</source>
        <translation>2. fej hőmérséklete</translation>
    </message>
    <message>
        <source>Head 1 Standby</source>
        <translation>1. fej készenlét</translation>
    </message>
    <message>
        <source>Head 2 Standby</source>
        <translation>2. fej készenlét</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Sorrend</translation>
    </message>
    <message>
        <source>Bed first</source>
        <translation>Előbb a tálca</translation>
    </message>
    <message>
        <source>Head first</source>
        <translation>Előbb a fej</translation>
    </message>
    <message>
        <source>Heat up Simultaneously</source>
        <translation>Egyszerre fűtés</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Should the heating remains on after the printing is finished&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maradjon-e bekapcsolva a fűtés a nyomtatás befejezése után&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Leave the Heat on</source>
        <translation>Fűtés bekapcsolva marad</translation>
    </message>
    <message>
        <source>GCode</source>
        <translation>G-kód</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Kezdő kód</translation>
    </message>
    <message>
        <source>Footer</source>
        <translation>Záró kód</translation>
    </message>
    <message>
        <source>LayerScript</source>
        <translation>Rétegszkript</translation>
    </message>
    <message>
        <source>GCode options</source>
        <translation>G-kód beállítások</translation>
    </message>
    <message>
        <source>Use G1 for Travels (Instead of G0)</source>
        <translation>G1 üresjárathoz (G0 helyett)</translation>
    </message>
    <message>
        <source>Display Progress% (M73)</source>
        <translation>Haladás kijelzése % (M73)</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Extrák</translation>
    </message>
    <message>
        <source>Startup Extrude</source>
        <translation>Kezdő extrudálás</translation>
    </message>
    <message>
        <source>GCode Postprocessing</source>
        <translation>G-kód utófeldolgozás</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>Gyorsulás</translation>
    </message>
    <message>
        <source>Max Acceleration</source>
        <translation>Max. gyorsulás</translation>
    </message>
    <message>
        <source> mm/s^2</source>
        <translation> mm/s^2</translation>
    </message>
    <message>
        <source>Corner Coefficient</source>
        <translation>Sarokegyüttható</translation>
    </message>
    <message>
        <source>Min Speed</source>
        <translation>Min. sebesség</translation>
    </message>
    <message>
        <source>Time Step</source>
        <translation>Időlépés</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Disable Orvex&apos;s Acceleration</source>
        <translation>Orvex gyorsítás kikapcsolása</translation>
    </message>
    <message>
        <source>Dual Extruder</source>
        <translation>Két extruder</translation>
    </message>
    <message>
        <source>Head Change</source>
        <translation>Fejcsere</translation>
    </message>
    <message>
        <source>Head Change Strategy</source>
        <translation>Fejcsere stratégiája</translation>
    </message>
    <message>
        <source>Head 1 ➜ Head 2</source>
        <translation>1. fej ➜ 2. fej</translation>
    </message>
    <message>
        <source>Head 2 ➜ Head 1</source>
        <translation>2. fej ➜ 1. fej</translation>
    </message>
    <message>
        <source>Minimize Changes</source>
        <translation>Kevesebb csere</translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation>Emelés</translation>
    </message>
    <message>
        <source>Exit Retract</source>
        <translation>Visszahúzás kilépéskor</translation>
    </message>
    <message>
        <source>Enter Retract</source>
        <translation>Visszahúzás belépéskor</translation>
    </message>
    <message>
        <source>Enter Prime</source>
        <translation>Előtöltés belépéskor</translation>
    </message>
    <message>
        <source>Use Wiper Strip</source>
        <translation>Törlőcsík használata</translation>
    </message>
    <message>
        <source>Use Orvex&apos;s advanced head change</source>
        <translation>Orvex speciális fejcseréje</translation>
    </message>
    <message>
        <source>Head Preparation</source>
        <translation>Fej előkészítése</translation>
    </message>
    <message>
        <source>Prechange Extrusion</source>
        <translation>Extrudálás csere előtt</translation>
    </message>
    <message>
        <source>Skirt Head</source>
        <translation>Szoknya feje</translation>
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
        <source>Brim Head</source>
        <translation>Karima feje</translation>
    </message>
    <message>
        <source>Raft Head</source>
        <translation>Tutaj feje</translation>
    </message>
    <message>
        <source>Support Mode</source>
        <translation>Támasz mód</translation>
    </message>
    <message>
        <source>Support Head</source>
        <translation>Támasz feje</translation>
    </message>
    <message>
        <source>Support Strategy</source>
        <translation>Támasz stratégia</translation>
    </message>
    <message>
        <source>Touch Only</source>
        <translation>Csak érintkezés</translation>
    </message>
    <message>
        <source>Full Support</source>
        <translation>Teljes támasz</translation>
    </message>
    <message>
        <source>Prime Pillar</source>
        <translation>Előtöltő oszlop</translation>
    </message>
    <message>
        <source>Structure</source>
        <translation>Szerkezet</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Alak</translation>
    </message>
    <message>
        <source>Cylinder</source>
        <translation>Henger</translation>
    </message>
    <message>
        <source>Cuboid</source>
        <translation>Téglatest</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Méret</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Feldolgozás</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Kitöltés</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Tömör</translation>
    </message>
    <message>
        <source>Hollow</source>
        <translation>Üreges</translation>
    </message>
    <message>
        <source>Solid Layers</source>
        <translation>Tömör rétegek</translation>
    </message>
    <message>
        <source>Minimum Prime</source>
        <translation>Min. előtöltés</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Vezérlés</translation>
    </message>
    <message>
        <source>Max No. of Cores</source>
        <translation>Magok max. száma</translation>
    </message>
    <message>
        <source>Thread Priority</source>
        <translation>Szál prioritása</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normál</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Magas</translation>
    </message>
    <message>
        <source>Slice!</source>
        <translation>Szeletelés!</translation>
    </message>
    <message>
        <source>Head 1 Temperature</source>
        <translation>1. fej hőmérséklete</translation>
    </message>
    <message>
        <source>Enable Fan 1 Speed</source>
        <translation>1. ventilátor sebessége be</translation>
    </message>
    <message>
        <source>No hint available. (Most control elements have hints, just click on them!)</source>
        <translation>Nincs elérhető tipp. (A legtöbb vezérlőelemhez van tipp, csak kattintson rájuk!)</translation>
    </message>
    <message>
        <source>An internal error happened, the selected preset cannot be loaded!</source>
        <translation>Belső hiba történt, a kiválasztott profil nem tölthető be!</translation>
    </message>
    <message>
        <source>Do you want to delete the preset &quot;%1&quot;?</source>
        <translation>Törli a(z) „%1” profilt?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Store Preset</source>
        <translation>Profil tárolása</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Név</translation>
    </message>
    <message>
        <source>This preset name is reserved or contains invalid characters!</source>
        <translation>Ez a profilnév foglalt vagy érvénytelen karaktereket tartalmaz!</translation>
    </message>
    <message>
        <source>There is already a preset using this name.
Do you want to overwrite it?</source>
        <translation>Már létezik ilyen nevű profil.
Felülírja?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Felülírás</translation>
    </message>
    <message>
        <source>Auto Rename</source>
        <translation>Automatikus átnevezés</translation>
    </message>
    <message>
        <source>Your preset has been modified. Would you like to store your changes?</source>
        <translation>A profil módosult. Szeretné tárolni a változásokat?</translation>
    </message>
    <message>
        <source>Store As</source>
        <translation>Tárolás másként</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Elvetés</translation>
    </message>
    <message>
        <source>Loop Count</source>
        <comment>perimeters of the wall</comment>
        <translation>Peremek száma</translation>
    </message>
    <message numerus="yes">
        <source> loops</source>
        <comment>perimeters of the wall</comment>
        <translation>
            <numerusform> perem</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n loops</source>
        <translation>
            <numerusform>%n hurok</numerusform>
        </translation>
    </message>
    <message>
        <source>The preset could not be written to &quot;%1&quot;: %2</source>
        <translation>A profil nem írható ide: „%1”: %2</translation>
    </message>
</context>
<context>
    <name>FrmSlicerSimple</name>
    <message>
        <source>Slice</source>
        <translation>Szeletelés</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mód</translation>
    </message>
    <message>
        <source>Switch to Expert mode</source>
        <translation>Szakértő módra</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Beállítások</translation>
    </message>
    <message>
        <source>Print quality</source>
        <translation>Nyomtatási minőség</translation>
    </message>
    <message>
        <source>Ultra</source>
        <translation>Ultra</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Magas</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Közepes</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Anyag</translation>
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
        <translation>2. fej anyaga</translation>
    </message>
    <message>
        <source>Automatically generate support</source>
        <translation>Támasz automatikus létrehozása</translation>
    </message>
    <message>
        <source>Add raft</source>
        <translation>Tutaj hozzáadása</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Vezérlés</translation>
    </message>
    <message>
        <source>Slice!</source>
        <translation>Szeletelés!</translation>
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
    <name>GCodeDrawer</name>
    <message>
        <source>Time</source>
        <translation>Idő</translation>
    </message>
    <message>
        <source>Finish:</source>
        <translation>Kész:</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Hossz</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Üresjárat</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statisztika</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Kész</translation>
    </message>
</context>
<context>
    <name>GlViewer</name>
    <message>
        <source>Drawing... %1 %</source>
        <translation>Rajzolás... %1 %</translation>
    </message>
</context>
<context>
    <name>Hint</name>
    <message>
        <source>[perims-&gt;loops] -&gt; [fills]</source>
        <translation>[peremek-&gt;hurkok] -&gt; [kitöltések]</translation>
    </message>
    <message>
        <source>[perims] -&gt; [fills, loops]</source>
        <translation>[peremek] -&gt; [kitöltések, hurkok]</translation>
    </message>
    <message>
        <source>[perims] -&gt; [fills, loops, holes]</source>
        <translation>[peremek] -&gt; [kitöltések, hurkok, lyukak]</translation>
    </message>
    <message>
        <source>[fills] -&gt; [loops-&gt;perims]</source>
        <translation>[kitöltések] -&gt; [hurkok-&gt;peremek]</translation>
    </message>
    <message>
        <source>[fills] -&gt; [perims-&gt;loops]</source>
        <translation>[kitöltések] -&gt; [peremek-&gt;hurkok]</translation>
    </message>
    <message>
        <source>[fills, loops] -&gt; [perims]</source>
        <translation>[kitöltések, hurkok] -&gt; [peremek]</translation>
    </message>
    <message>
        <source>[fills, loops, holes] -&gt; [perims]</source>
        <translation>[kitöltések, hurkok, lyukak] -&gt; [peremek]</translation>
    </message>
    <message>
        <source>[loops-&gt;perims] -&gt; [fills]</source>
        <translation>[hurkok-&gt;peremek] -&gt; [kitöltések]</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Corner Coef&lt;/h2&gt;&lt;p&gt;Accel Corner Coef: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Gyorsulás sarokegyütthatója&lt;/h2&gt;&lt;p&gt;Gyorsulás sarokegyütthatója: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Enable&lt;/h2&gt;&lt;p&gt;Accel Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Gyorsulás bekapcsolása&lt;/h2&gt;&lt;p&gt;Gyorsulás bekapcsolása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Maximum Acceleration&lt;/h2&gt;&lt;p&gt;Acceleration: the highest acceleration in mm/s² the printer is asked for. Lower values print smoother corners and take longer.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Maximális gyorsulás&lt;/h2&gt;&lt;p&gt;Gyorsulás: a nyomtatótól kért legnagyobb gyorsulás mm/s²-ben. Kisebb értékkel szebbek a sarkok, de tovább tart a nyomtatás.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Min Speed&lt;/h2&gt;&lt;p&gt;Accel Min Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Gyorsulás min. sebessége&lt;/h2&gt;&lt;p&gt;Gyorsulás min. sebessége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Time Step&lt;/h2&gt;&lt;p&gt;Accel Time Step: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Gyorsulás időlépése&lt;/h2&gt;&lt;p&gt;Gyorsulás időlépése: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Alternating Loop Dir&lt;/h2&gt;&lt;p&gt;Alternating Loop Dir: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Váltakozó hurokirány&lt;/h2&gt;&lt;p&gt;Váltakozó hurokirány: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Avoid Crossing Perimeters&lt;/h2&gt;&lt;p&gt;Avoid Crossing Perimeters: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Perem keresztezésének elkerülése&lt;/h2&gt;&lt;p&gt;Perem keresztezésének elkerülése: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Avoid Threshold&lt;/h2&gt;&lt;p&gt;Avoid Threshold: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kitérési küszöb&lt;/h2&gt;&lt;p&gt;Kitérési küszöb: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Avoid Threshold Enabled&lt;/h2&gt;&lt;p&gt;Avoid Threshold Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kitérési küszöb bekapcsolva&lt;/h2&gt;&lt;p&gt;Kitérési küszöb bekapcsolva: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Bed Temp&lt;/h2&gt;&lt;p&gt;Bed Temp: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Tálca hőmérséklete&lt;/h2&gt;&lt;p&gt;Tálca hőmérséklete: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Bed Temp Enabled&lt;/h2&gt;&lt;p&gt;Bed Temp Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Tálcafűtés bekapcsolva&lt;/h2&gt;&lt;p&gt;Tálcafűtés bekapcsolva: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Bed Temp Wait&lt;/h2&gt;&lt;p&gt;Bed Temp Wait: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Várakozás a tálca hőmérsékletére&lt;/h2&gt;&lt;p&gt;Várakozás a tálca hőmérsékletére: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Count&lt;/h2&gt;&lt;p&gt;Brim Count: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Karima vonalainak száma&lt;/h2&gt;&lt;p&gt;Karima vonalainak száma: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Enable&lt;/h2&gt;&lt;p&gt;Brim Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Karima bekapcsolása&lt;/h2&gt;&lt;p&gt;Karima bekapcsolása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Head&lt;/h2&gt;&lt;p&gt;Brim Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Karima feje&lt;/h2&gt;&lt;p&gt;Karima feje: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Size&lt;/h2&gt;&lt;p&gt;Brim Size: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Karima mérete&lt;/h2&gt;&lt;p&gt;Karima mérete: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Code Footer&lt;/h2&gt;&lt;p&gt;Code Footer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Záró kód&lt;/h2&gt;&lt;p&gt;Záró kód: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Code Header&lt;/h2&gt;&lt;p&gt;Code Header: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kezdő kód&lt;/h2&gt;&lt;p&gt;Kezdő kód: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Print Speed&lt;/h2&gt;&lt;p&gt;Print Speed: the base speed of extruding moves, in mm/s; each kind of path has its own multiplier.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Nyomtatási sebesség&lt;/h2&gt;&lt;p&gt;Nyomtatási sebesség: az extrudáló mozgások alapsebessége mm/s-ban; minden útvonalfajtának saját szorzója van.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Change&lt;/h2&gt;&lt;p&gt;Dual Head Change: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fejcsere két fejnél&lt;/h2&gt;&lt;p&gt;Fejcsere két fejnél: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Support&lt;/h2&gt;&lt;p&gt;Dual Head Support: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Támasz két fejnél&lt;/h2&gt;&lt;p&gt;Támasz két fejnél: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Support Head&lt;/h2&gt;&lt;p&gt;Dual Head Support Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Támasz feje két fejnél&lt;/h2&gt;&lt;p&gt;Támasz feje két fejnél: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Support Strategy&lt;/h2&gt;&lt;p&gt;Dual Head Support Strategy: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Támasz stratégiája két fejnél&lt;/h2&gt;&lt;p&gt;Támasz stratégiája két fejnél: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Extruder Speed Mult&lt;/h2&gt;&lt;p&gt;Extruder Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Extruder szorzója&lt;/h2&gt;&lt;p&gt;Extruder szorzója: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Extrusion Width&lt;/h2&gt;&lt;p&gt;Extrusion Width: the width of one printed line, as a multiple of the nozzle diameter.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Extrudálási szélesség&lt;/h2&gt;&lt;p&gt;Extrudálási szélesség: egy nyomtatott vonal szélessége a fúvóka átmérőjének többszöröseként.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan2 Disable On First N Layer&lt;/h2&gt;&lt;p&gt;Fan2 Disable On First N Layer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;2. ventilátor ki az első N rétegen&lt;/h2&gt;&lt;p&gt;2. ventilátor ki az első N rétegen: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan2 Enable&lt;/h2&gt;&lt;p&gt;Fan2 Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;2. ventilátor bekapcsolása&lt;/h2&gt;&lt;p&gt;2. ventilátor bekapcsolása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan2 Speed Percent&lt;/h2&gt;&lt;p&gt;Fan2 Speed Percent: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;2. ventilátor sebessége %-ban&lt;/h2&gt;&lt;p&gt;2. ventilátor sebessége %-ban: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan Disable On First N Layer&lt;/h2&gt;&lt;p&gt;Fan Disable On First N Layer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ventilátor ki az első N rétegen&lt;/h2&gt;&lt;p&gt;Ventilátor ki az első N rétegen: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan Enable&lt;/h2&gt;&lt;p&gt;Fan Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ventilátor bekapcsolása&lt;/h2&gt;&lt;p&gt;Ventilátor bekapcsolása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan Speed Percent&lt;/h2&gt;&lt;p&gt;Fan Speed Percent: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ventilátor sebessége %-ban&lt;/h2&gt;&lt;p&gt;Ventilátor sebessége %-ban: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Avoiding&lt;/h2&gt;&lt;p&gt;Far Condition Avoiding: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Távoli üresjárat: keresztezés elkerülése&lt;/h2&gt;&lt;p&gt;Távoli üresjárat: keresztezés elkerülése: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Crossing&lt;/h2&gt;&lt;p&gt;Far Condition Crossing: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Távoli üresjárat: perem keresztezése&lt;/h2&gt;&lt;p&gt;Távoli üresjárat: perem keresztezése: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Diff Types&lt;/h2&gt;&lt;p&gt;Far Condition Diff Types: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Távoli üresjárat: eltérő típusok&lt;/h2&gt;&lt;p&gt;Távoli üresjárat: eltérő típusok: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Same Types&lt;/h2&gt;&lt;p&gt;Far Condition Same Types: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Távoli üresjárat: azonos típusok&lt;/h2&gt;&lt;p&gt;Távoli üresjárat: azonos típusok: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Travel&lt;/h2&gt;&lt;p&gt;Far Travel: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Távoli üresjárat&lt;/h2&gt;&lt;p&gt;Távoli üresjárat: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Filament Diameter&lt;/h2&gt;&lt;p&gt;Filament Diameter: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Filament átmérője&lt;/h2&gt;&lt;p&gt;Filament átmérője: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Draw Speed&lt;/h2&gt;&lt;p&gt;First Layer Draw Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Első réteg nyomtatási sebessége&lt;/h2&gt;&lt;p&gt;Első réteg nyomtatási sebessége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Extruder Speed Mult&lt;/h2&gt;&lt;p&gt;First Layer Extruder Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Első réteg extruder szorzója&lt;/h2&gt;&lt;p&gt;Első réteg extruder szorzója: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Height&lt;/h2&gt;&lt;p&gt;First Layer Height: a thicker first layer sticks better to an uneven bed.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Első réteg magassága&lt;/h2&gt;&lt;p&gt;Első réteg magassága: a vastagabb első réteg jobban tapad az egyenetlen tálcán.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Temperature&lt;/h2&gt;&lt;p&gt;First Layer Temperature: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Első réteg hőmérséklete&lt;/h2&gt;&lt;p&gt;Első réteg hőmérséklete: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Travel Speed&lt;/h2&gt;&lt;p&gt;First Layer Travel Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Első réteg üresjárati sebessége&lt;/h2&gt;&lt;p&gt;Első réteg üresjárati sebessége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fix Winding Errors&lt;/h2&gt;&lt;p&gt;Fix Winding Errors: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Körüljárási hibák javítása&lt;/h2&gt;&lt;p&gt;Körüljárási hibák javítása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;G Code Footer&lt;/h2&gt;&lt;p&gt;G Code Footer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Záró G-kód&lt;/h2&gt;&lt;p&gt;Záró G-kód: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;G Code Header&lt;/h2&gt;&lt;p&gt;G Code Header: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kezdő G-kód&lt;/h2&gt;&lt;p&gt;Kezdő G-kód: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Gcode Post Processing&lt;/h2&gt;&lt;p&gt;Gcode Post Processing: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;G-kód utófeldolgozás&lt;/h2&gt;&lt;p&gt;G-kód utófeldolgozás: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Angle&lt;/h2&gt;&lt;p&gt;H Shell Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj szöge&lt;/h2&gt;&lt;p&gt;V-héj szöge: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Angle Inc&lt;/h2&gt;&lt;p&gt;H Shell Angle Inc: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj szöglépése&lt;/h2&gt;&lt;p&gt;V-héj szöglépése: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Horizontal Shells&lt;/h2&gt;&lt;p&gt;Top Count: how many solid layers close the top of the object.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Vízszintes héjak&lt;/h2&gt;&lt;p&gt;Felső rétegek száma: hány tömör réteg zárja le az objektum tetejét.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Cnt Bottom&lt;/h2&gt;&lt;p&gt;H Shell Cnt Bottom: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj alsó rétegeinek száma&lt;/h2&gt;&lt;p&gt;V-héj alsó rétegeinek száma: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Density&lt;/h2&gt;&lt;p&gt;H Shell Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj sűrűsége&lt;/h2&gt;&lt;p&gt;V-héj sűrűsége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Enabled&lt;/h2&gt;&lt;p&gt;H Shell Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj bekapcsolva&lt;/h2&gt;&lt;p&gt;V-héj bekapcsolva: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Lock&lt;/h2&gt;&lt;p&gt;H Shell Lock: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj összekötése&lt;/h2&gt;&lt;p&gt;V-héj összekötése: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Micro Travels&lt;/h2&gt;&lt;p&gt;H Shell Micro Travels: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj mikro-üresjáratai&lt;/h2&gt;&lt;p&gt;V-héj mikro-üresjáratai: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Min Line Len&lt;/h2&gt;&lt;p&gt;H Shell Min Line Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj min. vonalhossza&lt;/h2&gt;&lt;p&gt;V-héj min. vonalhossza: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Speed Mult&lt;/h2&gt;&lt;p&gt;H Shell Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj sebességszorzója&lt;/h2&gt;&lt;p&gt;V-héj sebességszorzója: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Thickness&lt;/h2&gt;&lt;p&gt;H Shell Thickness: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj vastagsága&lt;/h2&gt;&lt;p&gt;V-héj vastagsága: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Type&lt;/h2&gt;&lt;p&gt;H Shell Type: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj típusa&lt;/h2&gt;&lt;p&gt;V-héj típusa: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Width&lt;/h2&gt;&lt;p&gt;H Shell Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj szélessége&lt;/h2&gt;&lt;p&gt;V-héj szélessége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Zig Zag Optimization&lt;/h2&gt;&lt;p&gt;H Shell Zig Zag Optimization: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V-héj cikcakk optimalizálása&lt;/h2&gt;&lt;p&gt;V-héj cikcakk optimalizálása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Hand V Shells Lock&lt;/h2&gt;&lt;p&gt;Hand V Shells Lock: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;V- és F-héj összekötése&lt;/h2&gt;&lt;p&gt;V- és F-héj összekötése: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Has Pillar&lt;/h2&gt;&lt;p&gt;Has Pillar: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Oszloppal&lt;/h2&gt;&lt;p&gt;Oszloppal: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head2 Temp&lt;/h2&gt;&lt;p&gt;Head2 Temp: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;2. fej hőmérséklete&lt;/h2&gt;&lt;p&gt;2. fej hőmérséklete: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head2 Temp Enabled&lt;/h2&gt;&lt;p&gt;Head2 Temp Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;2. fej fűtése bekapcsolva&lt;/h2&gt;&lt;p&gt;2. fej fűtése bekapcsolva: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head2 Temp Wait&lt;/h2&gt;&lt;p&gt;Head2 Temp Wait: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Várakozás a 2. fej hőmérsékletére&lt;/h2&gt;&lt;p&gt;Várakozás a 2. fej hőmérsékletére: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Enter Prime&lt;/h2&gt;&lt;p&gt;Head Change Enter Prime: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Előtöltés belépéskor&lt;/h2&gt;&lt;p&gt;Előtöltés belépéskor: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Enter Retract&lt;/h2&gt;&lt;p&gt;Head Change Enter Retract: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Visszahúzás belépéskor&lt;/h2&gt;&lt;p&gt;Visszahúzás belépéskor: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Height&lt;/h2&gt;&lt;p&gt;Head Change Height: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fejcsere magassága&lt;/h2&gt;&lt;p&gt;Fejcsere magassága: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Retract&lt;/h2&gt;&lt;p&gt;Head Change Retract: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Visszahúzás fejcserénél&lt;/h2&gt;&lt;p&gt;Visszahúzás fejcserénél: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Strategy&lt;/h2&gt;&lt;p&gt;Head Change Strategy: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fejcsere stratégiája&lt;/h2&gt;&lt;p&gt;Fejcsere stratégiája: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Preparation Enabled&lt;/h2&gt;&lt;p&gt;Head Preparation Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fej előkészítése bekapcsolva&lt;/h2&gt;&lt;p&gt;Fej előkészítése bekapcsolva: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Preparation Extrusion&lt;/h2&gt;&lt;p&gt;Head Preparation Extrusion: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fej előkészítő extrudálása&lt;/h2&gt;&lt;p&gt;Fej előkészítő extrudálása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Temp&lt;/h2&gt;&lt;p&gt;Head Temp: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fej hőmérséklete&lt;/h2&gt;&lt;p&gt;Fej hőmérséklete: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Temp Enabled&lt;/h2&gt;&lt;p&gt;Head Temp Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fejfűtés bekapcsolva&lt;/h2&gt;&lt;p&gt;Fejfűtés bekapcsolva: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Temp Wait&lt;/h2&gt;&lt;p&gt;Head Temp Wait: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Várakozás a fej hőmérsékletére&lt;/h2&gt;&lt;p&gt;Várakozás a fej hőmérsékletére: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Heat Up Simultaneously&lt;/h2&gt;&lt;p&gt;Heat Up Simultaneously: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Egyszerre fűtés&lt;/h2&gt;&lt;p&gt;Egyszerre fűtés: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Heating Order&lt;/h2&gt;&lt;p&gt;Heating Order: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fűtési sorrend&lt;/h2&gt;&lt;p&gt;Fűtési sorrend: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Angle&lt;/h2&gt;&lt;p&gt;Infill Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kitöltés szöge&lt;/h2&gt;&lt;p&gt;Kitöltés szöge: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Angle Inc&lt;/h2&gt;&lt;p&gt;Infill Angle Inc: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kitöltés szöglépése&lt;/h2&gt;&lt;p&gt;Kitöltés szöglépése: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Density&lt;/h2&gt;&lt;p&gt;Infill Density: how much of the inside is filled; 1 is solid.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kitöltési sűrűség&lt;/h2&gt;&lt;p&gt;Kitöltési sűrűség: a belső tér mekkora része van kitöltve; az 1 tömör.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Enabled&lt;/h2&gt;&lt;p&gt;Infill Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kitöltés bekapcsolva&lt;/h2&gt;&lt;p&gt;Kitöltés bekapcsolva: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Speed Mult&lt;/h2&gt;&lt;p&gt;Infill Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kitöltés sebességszorzója&lt;/h2&gt;&lt;p&gt;Kitöltés sebességszorzója: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Thickness&lt;/h2&gt;&lt;p&gt;Infill Thickness: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kitöltés vastagsága&lt;/h2&gt;&lt;p&gt;Kitöltés vastagsága: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Type&lt;/h2&gt;&lt;p&gt;Infill Type: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kitöltés típusa&lt;/h2&gt;&lt;p&gt;Kitöltés típusa: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Width&lt;/h2&gt;&lt;p&gt;Infill Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kitöltés szélessége&lt;/h2&gt;&lt;p&gt;Kitöltés szélessége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Inner Hair&lt;/h2&gt;&lt;p&gt;Inner Hair: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Belső hajszál&lt;/h2&gt;&lt;p&gt;Belső hajszál: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Inner Loop Density&lt;/h2&gt;&lt;p&gt;Inner Loop Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Belső hurkok sűrűsége&lt;/h2&gt;&lt;p&gt;Belső hurkok sűrűsége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Inner Loop Width&lt;/h2&gt;&lt;p&gt;Inner Loop Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Belső hurkok szélessége&lt;/h2&gt;&lt;p&gt;Belső hurkok szélessége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Island Hopping&lt;/h2&gt;&lt;p&gt;Island Hopping: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Szigetváltás&lt;/h2&gt;&lt;p&gt;Szigetváltás: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Island Start Pos&lt;/h2&gt;&lt;p&gt;Island Start Pos: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Sziget kezdőpontja&lt;/h2&gt;&lt;p&gt;Sziget kezdőpontja: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Layer Height&lt;/h2&gt;&lt;p&gt;Layer Height: the thickness of every layer above the first, in mm. Thinner layers give finer surfaces and take longer to print.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Rétegmagasság&lt;/h2&gt;&lt;p&gt;Rétegmagasság: az első feletti rétegek vastagsága mm-ben. A vékonyabb rétegek finomabb felületet adnak, de tovább tart a nyomtatás.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead In Len&lt;/h2&gt;&lt;p&gt;Lead In Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Bevezetés hossza&lt;/h2&gt;&lt;p&gt;Bevezetés hossza: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead In Out Angle&lt;/h2&gt;&lt;p&gt;Lead In Out Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Be-/kivezetés szöge&lt;/h2&gt;&lt;p&gt;Be-/kivezetés szöge: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead Out Len&lt;/h2&gt;&lt;p&gt;Lead Out Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kivezetés hossza&lt;/h2&gt;&lt;p&gt;Kivezetés hossza: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead Out Wipe&lt;/h2&gt;&lt;p&gt;Lead Out Wipe: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Törlés kivezetéskor&lt;/h2&gt;&lt;p&gt;Törlés kivezetéskor: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Leave The Heat On&lt;/h2&gt;&lt;p&gt;Leave The Heat On: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Fűtés bekapcsolva marad&lt;/h2&gt;&lt;p&gt;Fűtés bekapcsolva marad: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Loop Infill Overlap&lt;/h2&gt;&lt;p&gt;Loop Infill Overlap: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Hurok/kitöltés átfedés&lt;/h2&gt;&lt;p&gt;Hurok/kitöltés átfedés: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Min Island Time&lt;/h2&gt;&lt;p&gt;Min Island Time: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Min. szigetidő&lt;/h2&gt;&lt;p&gt;Min. szigetidő: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Min Layer Speed&lt;/h2&gt;&lt;p&gt;Min Layer Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Min. rétegsebesség&lt;/h2&gt;&lt;p&gt;Min. rétegsebesség: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Min Layer Time&lt;/h2&gt;&lt;p&gt;Min Layer Time: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Min. rétegidő&lt;/h2&gt;&lt;p&gt;Min. rétegidő: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Outer Hair&lt;/h2&gt;&lt;p&gt;Outer Hair: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Külső hajszál&lt;/h2&gt;&lt;p&gt;Külső hajszál: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Path Smoothing&lt;/h2&gt;&lt;p&gt;Path Smoothing: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Útvonal simítása&lt;/h2&gt;&lt;p&gt;Útvonal simítása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Perimeter Gap&lt;/h2&gt;&lt;p&gt;Perimeter Gap: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Perem hézag&lt;/h2&gt;&lt;p&gt;Perem hézag: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Perimeter Speed Mult&lt;/h2&gt;&lt;p&gt;Perimeter Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Perem sebességszorzója&lt;/h2&gt;&lt;p&gt;Perem sebességszorzója: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Perimeter Width&lt;/h2&gt;&lt;p&gt;Perimeter Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Perem szélessége&lt;/h2&gt;&lt;p&gt;Perem szélessége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Density&lt;/h2&gt;&lt;p&gt;Pillar Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Oszlop sűrűsége&lt;/h2&gt;&lt;p&gt;Oszlop sűrűsége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Draw Mult&lt;/h2&gt;&lt;p&gt;Pillar Draw Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Oszlop nyomtatási szorzója&lt;/h2&gt;&lt;p&gt;Oszlop nyomtatási szorzója: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Extrusion Mult&lt;/h2&gt;&lt;p&gt;Pillar Extrusion Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Oszlop extrudálási szorzója&lt;/h2&gt;&lt;p&gt;Oszlop extrudálási szorzója: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Filament Length&lt;/h2&gt;&lt;p&gt;Pillar Filament Length: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Oszlop filamenthossza&lt;/h2&gt;&lt;p&gt;Oszlop filamenthossza: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Fill&lt;/h2&gt;&lt;p&gt;Pillar Fill: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Oszlop kitöltése&lt;/h2&gt;&lt;p&gt;Oszlop kitöltése: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Shape&lt;/h2&gt;&lt;p&gt;Pillar Shape: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Oszlop alakja&lt;/h2&gt;&lt;p&gt;Oszlop alakja: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Size&lt;/h2&gt;&lt;p&gt;Pillar Size: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Oszlop mérete&lt;/h2&gt;&lt;p&gt;Oszlop mérete: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Solid Layers&lt;/h2&gt;&lt;p&gt;Pillar Solid Layers: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Oszlop tömör rétegei&lt;/h2&gt;&lt;p&gt;Oszlop tömör rétegei: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Print Order&lt;/h2&gt;&lt;p&gt;Print Order: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Nyomtatási sorrend&lt;/h2&gt;&lt;p&gt;Nyomtatási sorrend: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Config&lt;/h2&gt;&lt;p&gt;Raft Config: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Tutaj beállítása&lt;/h2&gt;&lt;p&gt;Tutaj beállítása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft&lt;/h2&gt;&lt;p&gt;Raft: a grid of layers under the object that lifts it off the bed and is removed after printing.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Tutaj&lt;/h2&gt;&lt;p&gt;Tutaj: rétegekből álló rács az objektum alatt, amely elemeli a tálcától, és nyomtatás után eltávolítható.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Head&lt;/h2&gt;&lt;p&gt;Raft Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Tutaj feje&lt;/h2&gt;&lt;p&gt;Tutaj feje: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Offset&lt;/h2&gt;&lt;p&gt;Raft Offset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Tutaj eltolása&lt;/h2&gt;&lt;p&gt;Tutaj eltolása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Only Under Support&lt;/h2&gt;&lt;p&gt;Raft Only Under Support: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Tutaj csak támasz alatt&lt;/h2&gt;&lt;p&gt;Tutaj csak támasz alatt: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Preset&lt;/h2&gt;&lt;p&gt;Raft Preset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Tutaj profil&lt;/h2&gt;&lt;p&gt;Tutaj profil: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raise First Object Layer&lt;/h2&gt;&lt;p&gt;Raise First Object Layer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;1. objektumréteg emelése&lt;/h2&gt;&lt;p&gt;1. objektumréteg emelése: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Repair Corners&lt;/h2&gt;&lt;p&gt;Repair Corners: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Sarkok javítása&lt;/h2&gt;&lt;p&gt;Sarkok javítása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Retract Speed&lt;/h2&gt;&lt;p&gt;Retract Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Visszahúzás sebessége&lt;/h2&gt;&lt;p&gt;Visszahúzás sebessége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt&lt;/h2&gt;&lt;p&gt;Skirt: a few loops around the objects on the first layer prime the nozzle before the print starts.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Szoknya&lt;/h2&gt;&lt;p&gt;Szoknya: néhány hurok az objektumok körül az első rétegen előtölti a fúvókát a nyomtatás kezdete előtt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Head&lt;/h2&gt;&lt;p&gt;Skirt Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Szoknya feje&lt;/h2&gt;&lt;p&gt;Szoknya feje: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Min Count&lt;/h2&gt;&lt;p&gt;Skirt Min Count: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Szoknya min. vonalszáma&lt;/h2&gt;&lt;p&gt;Szoknya min. vonalszáma: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Min Length&lt;/h2&gt;&lt;p&gt;Skirt Min Length: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Szoknya min. hossza&lt;/h2&gt;&lt;p&gt;Szoknya min. hossza: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Offset&lt;/h2&gt;&lt;p&gt;Skirt Offset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Szoknya távolsága&lt;/h2&gt;&lt;p&gt;Szoknya távolsága: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Soft Support Width&lt;/h2&gt;&lt;p&gt;Soft Support Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Lágy támasz szélessége&lt;/h2&gt;&lt;p&gt;Lágy támasz szélessége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Spiralize&lt;/h2&gt;&lt;p&gt;Spiralize: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Spirál&lt;/h2&gt;&lt;p&gt;Spirál: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Startup Extrude&lt;/h2&gt;&lt;p&gt;Startup Extrude: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kezdő extrudálás&lt;/h2&gt;&lt;p&gt;Kezdő extrudálás: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Angle&lt;/h2&gt;&lt;p&gt;Support Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Támasz szöge&lt;/h2&gt;&lt;p&gt;Támasz szöge: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Density&lt;/h2&gt;&lt;p&gt;Support Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Támasz sűrűsége&lt;/h2&gt;&lt;p&gt;Támasz sűrűsége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Enable&lt;/h2&gt;&lt;p&gt;Support Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Támasz bekapcsolása&lt;/h2&gt;&lt;p&gt;Támasz bekapcsolása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Speed Mult&lt;/h2&gt;&lt;p&gt;Support Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Támasz sebességszorzója&lt;/h2&gt;&lt;p&gt;Támasz sebességszorzója: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Width&lt;/h2&gt;&lt;p&gt;Support Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Támasz szélessége&lt;/h2&gt;&lt;p&gt;Támasz szélessége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Density&lt;/h2&gt;&lt;p&gt;Topmost Shell Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Legfelső réteg sűrűsége&lt;/h2&gt;&lt;p&gt;Legfelső réteg sűrűsége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Enabled&lt;/h2&gt;&lt;p&gt;Topmost Shell Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Legfelső réteg bekapcsolva&lt;/h2&gt;&lt;p&gt;Legfelső réteg bekapcsolva: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Speed Mult&lt;/h2&gt;&lt;p&gt;Topmost Shell Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Legfelső réteg sebességszorzója&lt;/h2&gt;&lt;p&gt;Legfelső réteg sebességszorzója: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Type&lt;/h2&gt;&lt;p&gt;Topmost Shell Type: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Legfelső réteg típusa&lt;/h2&gt;&lt;p&gt;Legfelső réteg típusa: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Width&lt;/h2&gt;&lt;p&gt;Topmost Shell Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Legfelső réteg szélessége&lt;/h2&gt;&lt;p&gt;Legfelső réteg szélessége: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Height&lt;/h2&gt;&lt;p&gt;Travel Height: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Üresjárat magassága&lt;/h2&gt;&lt;p&gt;Üresjárat magassága: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Min Dist&lt;/h2&gt;&lt;p&gt;Travel Min Dist: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Üresjárat min. távolsága&lt;/h2&gt;&lt;p&gt;Üresjárat min. távolsága: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Prime&lt;/h2&gt;&lt;p&gt;Travel Prime: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Előtöltés üresjárat után&lt;/h2&gt;&lt;p&gt;Előtöltés üresjárat után: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Retract&lt;/h2&gt;&lt;p&gt;Travel Retract: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Visszahúzás üresjáratnál&lt;/h2&gt;&lt;p&gt;Visszahúzás üresjáratnál: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Speed&lt;/h2&gt;&lt;p&gt;Travel Speed: the speed of moves that do not extrude, in mm/s.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Üresjárati sebesség&lt;/h2&gt;&lt;p&gt;Üresjárati sebesség: az extrudálás nélküli mozgások sebessége mm/s-ban.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Use G1 For Travel&lt;/h2&gt;&lt;p&gt;Use G1 For Travel: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;G1 üresjárathoz&lt;/h2&gt;&lt;p&gt;G1 üresjárathoz: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Use Vector Offsetter&lt;/h2&gt;&lt;p&gt;Use Vector Offsetter: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Vektoros eltolás használata&lt;/h2&gt;&lt;p&gt;Vektoros eltolás használata: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Vertical Shells&lt;/h2&gt;&lt;p&gt;Count: how many perimeters make the wall of the object.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Függőleges héjak&lt;/h2&gt;&lt;p&gt;Darabszám: hány perem alkotja az objektum falát.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;V Shell Offset&lt;/h2&gt;&lt;p&gt;V Shell Offset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;F-héj eltolása&lt;/h2&gt;&lt;p&gt;F-héj eltolása: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;V Shell Thickness&lt;/h2&gt;&lt;p&gt;V Shell Thickness: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;F-héj vastagsága&lt;/h2&gt;&lt;p&gt;F-héj vastagsága: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Vase Mode&lt;/h2&gt;&lt;p&gt;Vase Mode: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Váza mód&lt;/h2&gt;&lt;p&gt;Váza mód: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Vertical Speed&lt;/h2&gt;&lt;p&gt;Vertical Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Függőleges sebesség&lt;/h2&gt;&lt;p&gt;Függőleges sebesség: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Warmup Fill Enabled&lt;/h2&gt;&lt;p&gt;Warmup Fill Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Bemelegítő kitöltés bekapcsolva&lt;/h2&gt;&lt;p&gt;Bemelegítő kitöltés bekapcsolva: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Warmup Fill Len&lt;/h2&gt;&lt;p&gt;Warmup Fill Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Bemelegítő kitöltés hossza&lt;/h2&gt;&lt;p&gt;Bemelegítő kitöltés hossza: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Close To Source&lt;/h2&gt;&lt;p&gt;Weight Close To Source: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Súly: közel a kiindulóponthoz&lt;/h2&gt;&lt;p&gt;Súly: közel a kiindulóponthoz: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Facing Towards Source&lt;/h2&gt;&lt;p&gt;Weight Facing Towards Source: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Súly: a belépési irány felé&lt;/h2&gt;&lt;p&gt;Súly: a belépési irány felé: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Near To Previous Point&lt;/h2&gt;&lt;p&gt;Weight Near To Previous Point: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Súly: közel az előző ponthoz&lt;/h2&gt;&lt;p&gt;Súly: közel az előző ponthoz: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Proper Corner Angle&lt;/h2&gt;&lt;p&gt;Weight Proper Corner Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Súly: megfelelő sarokszög&lt;/h2&gt;&lt;p&gt;Súly: megfelelő sarokszög: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Wiper Present&lt;/h2&gt;&lt;p&gt;Wiper Present: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Törlőcsík van&lt;/h2&gt;&lt;p&gt;Törlőcsík van: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Z Adjust&lt;/h2&gt;&lt;p&gt;Z Adjust: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Z korrekció&lt;/h2&gt;&lt;p&gt;Z korrekció: megváltoztatja, hogyan szeletelődik a fenti minta; az előnézet mutatja az érintett útvonalakat.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>KeyFrameRecorder</name>
    <message>
        <source>Camera key frames not read, the file is kept as %1: %2</source>
        <translation>A kamera kulcskockái nem olvashatók, a fájl %1 néven megmarad: %2</translation>
    </message>
    <message>
        <source>Could not save the camera key frames: %1</source>
        <translation>A kamera kulcskockái nem menthetők: %1</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>The file holds no triangles.</source>
        <translation>A fájl nem tartalmaz háromszögeket.</translation>
    </message>
    <message>
        <source>The model reaches farther than 10 km: no printer holds it.</source>
        <translation>A modell 10 km-nél messzebbre nyúlik: egyetlen nyomtató sem fogadja be.</translation>
    </message>
</context>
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
    <message>
        <source>Zyvane project</source>
        <translation>Zyvane projekt</translation>
    </message>
    <message>
        <source>Slicer preset</source>
        <translation>Szeletelési profil</translation>
    </message>
    <message>
        <source>Printer preset</source>
        <translation>Nyomtatóprofil</translation>
    </message>
    <message>
        <source>gcode</source>
        <translation>G-kód</translation>
    </message>
    <message>
        <source>model</source>
        <translation>modell</translation>
    </message>
    <message>
        <source>dxf</source>
        <translation>dxf</translation>
    </message>
    <message>
        <source>Save Zyvane Project</source>
        <translation>Zyvane projekt mentése</translation>
    </message>
    <message>
        <source>Open Zyvane Project</source>
        <translation>Zyvane projekt megnyitása</translation>
    </message>
    <message>
        <source>Export Zyvane Slicer Preset</source>
        <translation>Zyvane szeletelési profil exportálása</translation>
    </message>
    <message>
        <source>Import Zyvane Slicer Preset</source>
        <translation>Zyvane szeletelési profil importálása</translation>
    </message>
    <message>
        <source>Export Zyvane Printer Preset</source>
        <translation>Zyvane nyomtatóprofil exportálása</translation>
    </message>
    <message>
        <source>Import Zyvane Printer Preset</source>
        <translation>Zyvane nyomtatóprofil importálása</translation>
    </message>
    <message>
        <source>Save GCode</source>
        <translation>G-kód mentése</translation>
    </message>
    <message>
        <source>Open GCode</source>
        <translation>G-kód megnyitása</translation>
    </message>
    <message>
        <source>Export 3D Object</source>
        <translation>3D objektum exportálása</translation>
    </message>
    <message>
        <source>Open 3D Object(s)</source>
        <translation>3D objektum(ok) megnyitása</translation>
    </message>
    <message>
        <source>Export Dxf</source>
        <translation>DXF exportálása</translation>
    </message>
    <message>
        <source>Can&apos;t import dxf</source>
        <translation>A DXF nem importálható</translation>
    </message>
    <message>
        <source>Zyvane Project</source>
        <translation>Zyvane projekt</translation>
    </message>
    <message>
        <source>Zyvane Slicer Preset</source>
        <translation>Zyvane szeletelési profil</translation>
    </message>
    <message>
        <source>Zyvane Printer Preset</source>
        <translation>Zyvane nyomtatóprofil</translation>
    </message>
    <message>
        <source>GCode files</source>
        <translation>G-kód fájlok</translation>
    </message>
    <message>
        <source>3D formats</source>
        <translation>3D formátumok</translation>
    </message>
    <message>
        <source>Heightmap sources</source>
        <translation>Magasságtérkép források</translation>
    </message>
    <message>
        <source>Dxf File</source>
        <translation>DXF fájl</translation>
    </message>
    <message>
        <source>Compressed files </source>
        <translation>Tömörített fájlok </translation>
    </message>
    <message>
        <source>Any files</source>
        <translation>Minden fájl</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>%1 nem menthető: %2</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Visszavonás</translation>
    </message>
    <message>
        <source>Undo last operation.</source>
        <translation>Az utolsó művelet visszavonása.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Újra</translation>
    </message>
    <message>
        <source>Redo last undo&apos;ed operation.</source>
        <translation>Az utoljára visszavont művelet megismétlése.</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Támasz</translation>
    </message>
    <message>
        <source>Support mode: Here you can manipulate support structures manually or automatically.</source>
        <translation>Támasz mód: Itt kézzel vagy automatikusan szerkesztheti a támaszokat.</translation>
    </message>
    <message>
        <source>Objects</source>
        <translation>Objektumok</translation>
    </message>
    <message>
        <source>Object mode: Return to the view where you can manipulate objects.</source>
        <translation>Objektum mód: Vissza a nézethez, ahol az objektumokat szerkesztheti.</translation>
    </message>
    <message>
        <source>Slice...</source>
        <translation>Szeletelés...</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Camera controls: Click to bring up various camera controls.</source>
        <translation>Kameravezérlés: Kattintson a kameravezérlők megjelenítéséhez.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Beállítások</translation>
    </message>
    <message>
        <source>Options: Set application options here.</source>
        <translation>Beállítások: Itt adhatja meg a program beállításait.</translation>
    </message>
    <message>
        <source>New Proj</source>
        <translation>Új projekt</translation>
    </message>
    <message>
        <source>Create a new empty project.</source>
        <translation>Új, üres projekt létrehozása.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Megnyitás</translation>
    </message>
    <message>
        <source>Open an existing Zyvane project.</source>
        <translation>Meglévő Zyvane projekt megnyitása.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Mentés</translation>
    </message>
    <message>
        <source>Save the project.</source>
        <translation>A projekt mentése.</translation>
    </message>
    <message>
        <source>SaveAs</source>
        <translation>Más néven</translation>
    </message>
    <message>
        <source>Save the project to a new file.</source>
        <translation>A projekt mentése új fájlba.</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hozzáadás</translation>
    </message>
    <message>
        <source>Add model(s) to the scene and realign them. You can drag files into this window as well.</source>
        <translation>Modell(ek) hozzáadása a jelenethez és újrarendezése. Fájlokat ebbe az ablakba húzva is hozzáadhat.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Csatolás</translation>
    </message>
    <message>
        <source>Add model(s) to the scene and align them to the coordinate-system of the selected object.</source>
        <translation>Modell(ek) hozzáadása a jelenethez a kijelölt objektum koordináta-rendszeréhez igazítva.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Eltávolítás</translation>
    </message>
    <message>
        <source>Remove selected objects.</source>
        <translation>A kijelölt objektumok eltávolítása.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Kijelölés</translation>
    </message>
    <message>
        <source>Select mode: You can select objects and read informations about the selected objects in the bottom bar.</source>
        <translation>Kijelölés mód: Objektumokat jelölhet ki; a kijelöltek adatai az alsó sávban láthatók.</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Mozgatás</translation>
    </message>
    <message>
        <source>Move mode: Used to reposition/clone the selected objects. You can auto-rearrange them too.</source>
        <translation>Mozgatás mód: A kijelölt objektumok áthelyezése vagy klónozása. Automatikusan újra is rendezheti őket.</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Forgatás</translation>
    </message>
    <message>
        <source>Rotate mode: Rotate selected objects with or without angle-snap.</source>
        <translation>Forgatás mód: A kijelölt objektumok forgatása szögraszterrel vagy anélkül.</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Méretezés</translation>
    </message>
    <message>
        <source>Scale mode: Scale the selected objects. You can specify the amount of scaling by percentages or by size.</source>
        <translation>Méretezés mód: A kijelölt objektumok méretezése százalékosan vagy méret szerint.</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Lerakás</translation>
    </message>
    <message>
        <source>Drop mode: Align and stick the selected object onto the bed surface or onto the surface of an another object.</source>
        <translation>Lerakás mód: A kijelölt objektumot a tálca felületére vagy egy másik objektum felületére illeszti és rögzíti.</translation>
    </message>
    <message>
        <source>Bisect</source>
        <translation>Vágás</translation>
    </message>
    <message>
        <source>Bisect mode: </source>
        <translation>Vágás mód: </translation>
    </message>
    <message>
        <source>Specify a plane to cut an object into two individual one. You can drag the yellow frame to move the bisection plane. Drag the purple arrows to rotate! Click on the purple arrows to rotate and snap by 90 degrees! You can drop the cutting plane onto the surface of an object by clicking the mouse button and the Alt key.
</source>
        <translation>Adjon meg egy síkot, amely egy objektumot két külön részre vág. A sárga keret húzásával mozgathatja a vágósíkot. A lila nyilak húzásával forgathatja! A lila nyilakra kattintva 90 fokos lépésekben forgat! Az Alt billentyűt nyomva tartva kattintással a vágósíkot egy objektum felületére illesztheti.
</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Szétbontás</translation>
    </message>
    <message>
        <source>Split mode: </source>
        <translation>Szétbontás mód: </translation>
    </message>
    <message>
        <source>Models than contain multiple disjoint surfaces can be decomposed, i.e. split into individual objects.
</source>
        <translation>A több különálló felületből álló modellek szétbonthatók, azaz külön objektumokra oszthatók.
</translation>
    </message>
    <message>
        <source>Autodrop</source>
        <translation>Auto-lerakás</translation>
    </message>
    <message>
        <source>Autodrop: When enabled, objects during manipulation will tend to fall down to the bed surface.</source>
        <translation>Auto-lerakás: Bekapcsolva az objektumok szerkesztés közben a tálca felületére ereszkednek.</translation>
    </message>
    <message>
        <source>Slice: Opens up the slice settings dialog.</source>
        <translation>Szeletelés: Megnyitja a szeletelési beállítások ablakát.</translation>
    </message>
    <message>
        <source>You can start slicing by pressing</source>
        <translation>A szeletelést így indíthatja:</translation>
    </message>
    <message>
        <source>Dual Mode</source>
        <translation>Két fej</translation>
    </message>
    <message>
        <source>Dual Mode: You can select the desired dual extruder mode.</source>
        <translation>Kétfejes mód: Kiválaszthatja a kívánt kétextruderes módot.</translation>
    </message>
    <message>
        <source>GCode</source>
        <translation>G-kód</translation>
    </message>
    <message>
        <source>GCode mode: Here you can see/load/save/print GCode.</source>
        <translation>G-kód mód: Itt megtekintheti, betöltheti, mentheti és nyomtathatja a G-kódot.</translation>
    </message>
    <message>
        <source>Slice: Opens up the slicing settings dialog.</source>
        <translation>Szeletelés: Megnyitja a szeletelési beállítások ablakát.</translation>
    </message>
    <message>
        <source>You can start slicing immediately by pressing</source>
        <translation>A szeletelést azonnal így indíthatja:</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Jelmagyarázat</translation>
    </message>
    <message>
        <source>Show Legend: Toggles the information panel of the current GCode coloring style.</source>
        <translation>Jelmagyarázat: Az aktuális G-kód színezés információs paneljének be- és kikapcsolása.</translation>
    </message>
    <message>
        <source>Show GCode: Displays or hides the GCode text. You can navigate through the GCode file using the layer/line sliders at the bottom bar.</source>
        <translation>G-kód mutatása: A G-kód szövegének megjelenítése vagy elrejtése. Az alsó sáv réteg- és sorcsúszkáival lépkedhet a G-kód fájlban.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Típus</translation>
    </message>
    <message>
        <source>Coloring by type. Turn on [Legend] for additional information.</source>
        <translation>Színezés típus szerint. További információért kapcsolja be a [Jelmagyarázat] gombot.</translation>
    </message>
    <message>
        <source>ToolHead</source>
        <translation>Nyomtatófej</translation>
    </message>
    <message>
        <source>Coloring by ToolHead identifier, used for dual extruders. You can change the color palette in the [Options] dialog.</source>
        <translation>Színezés nyomtatófej szerint, két extruderhez. A színpalettát a [Beállítások] ablakban módosíthatja.</translation>
    </message>
    <message>
        <source>Extrusion</source>
        <translation>Extrudálás</translation>
    </message>
    <message>
        <source>Coloring by Extrusion amount.</source>
        <translation>Színezés az extrudált mennyiség szerint.</translation>
    </message>
    <message>
        <source>Feed rate</source>
        <translation>Előtolás</translation>
    </message>
    <message>
        <source>Coloring by Feed rate.</source>
        <translation>Színezés előtolás szerint.</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Üresjárat</translation>
    </message>
    <message>
        <source>Show Travel: Toggle to show or hide travel paths.</source>
        <translation>Üresjáratok: Az üresjárati útvonalak megjelenítése vagy elrejtése.</translation>
    </message>
    <message>
        <source>Animate</source>
        <translation>Animáció</translation>
    </message>
    <message>
        <source>Toggle animation to help visualize the speed along the toolpath.</source>
        <translation>Animáció be/ki, hogy látható legyen a sebesség a szerszámpálya mentén.</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Minőség</translation>
    </message>
    <message>
        <source>High-quality rendering looks better but it&apos;s about 2x slower and only works in OpenGL rendering mode.</source>
        <translation>A jó minőségű megjelenítés szebb, de kb. kétszer lassabb, és csak OpenGL módban működik.</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Metszet</translation>
    </message>
    <message>
        <source>Section view: Specify a plane to clip the GCode with. You can drag the yellow frame to move the clipping plane. Drag the purple arrows to rotate! Click on purple arrows to rotate and snap by 90 degrees!</source>
        <translation>Metszetnézet: Adjon meg egy síkot, amellyel a G-kódot levágja. A sárga keret húzásával mozgathatja a vágósíkot. A lila nyilak húzásával forgathatja! A lila nyilakra kattintva 90 fokos lépésekben forgat!</translation>
    </message>
    <message>
        <source>Stats</source>
        <translation>Statisztika</translation>
    </message>
    <message>
        <source>Show Statistics. To get accurate printing time, acceleration settings can be set in the [Options]. Also, there is an option to set material names and prices in the [Options].</source>
        <translation>Statisztika mutatása. A pontos nyomtatási időhöz a [Beállítások] között megadhatók a gyorsulási értékek. Ugyanitt anyagneveket és árakat is megadhat.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Clears the GCode viewer, unloads the current GCode file.</source>
        <translation>Kiüríti a G-kód nézetet, bezárja az aktuális G-kód fájlt.</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Betöltés</translation>
    </message>
    <message>
        <source>Load a GCode file</source>
        <translation>G-kód fájl betöltése</translation>
    </message>
    <message>
        <source>Save the current GCode. Note: There are various path and file prefix/suffix settings in the [Options].</source>
        <translation>Az aktuális G-kód mentése. Megjegyzés: A [Beállítások] között különféle útvonal- és fájlnév előtag/utótag beállítások találhatók.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Nyomtatás</translation>
    </message>
    <message>
        <source>Print: Start Pellund and load it up with the current GCode.</source>
        <translation>Nyomtatás: A Pellund elindítása és az aktuális G-kód átadása neki.</translation>
    </message>
    <message>
        <source>too many hand-over files</source>
        <translation>túl sok átadott fájl</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Általános</translation>
    </message>
    <message>
        <source>Object editor</source>
        <translation>Objektumszerkesztő</translation>
    </message>
    <message>
        <source>Support editor</source>
        <translation>Támaszszerkesztő</translation>
    </message>
    <message>
        <source>GCode viewer</source>
        <translation>G-kód nézet</translation>
    </message>
    <message>
        <source>Start Pellund</source>
        <translation>Pellund indítása</translation>
    </message>
    <message>
        <source>Previous slide</source>
        <translation>Előző dia</translation>
    </message>
    <message>
        <source>Next slide</source>
        <translation>Következő dia</translation>
    </message>
    <message>
        <source>Close program</source>
        <translation>Kilépés a programból</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Új projekt</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Projekt mentése</translation>
    </message>
    <message>
        <source>Save project as</source>
        <translation>Projekt mentése másként</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Projekt megnyitása</translation>
    </message>
    <message>
        <source>Mode: Select</source>
        <translation>Mód: Kijelölés</translation>
    </message>
    <message>
        <source>Mode: Move</source>
        <translation>Mód: Mozgatás</translation>
    </message>
    <message>
        <source>Mode: Rotate</source>
        <translation>Mód: Forgatás</translation>
    </message>
    <message>
        <source>Mode: Scale</source>
        <translation>Mód: Méretezés</translation>
    </message>
    <message>
        <source>Mode: Drop</source>
        <translation>Mód: Lerakás</translation>
    </message>
    <message>
        <source>Mode: Bisect</source>
        <translation>Mód: Vágás</translation>
    </message>
    <message>
        <source>Mode: Split</source>
        <translation>Mód: Szétbontás</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Összes kijelölése</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>Kijelölés törlése</translation>
    </message>
    <message>
        <source>Add object</source>
        <translation>Objektum hozzáadása</translation>
    </message>
    <message>
        <source>Remove object</source>
        <translation>Objektum eltávolítása</translation>
    </message>
    <message>
        <source>Increment SupportBar size</source>
        <translation>Támaszrúd méretének növelése</translation>
    </message>
    <message>
        <source>Decrement SupportBar size</source>
        <translation>Támaszrúd méretének csökkentése</translation>
    </message>
    <message>
        <source>Slice</source>
        <translation>Szeletelés</translation>
    </message>
    <message>
        <source>Show slicer settings</source>
        <translation>Szeletelési beállítások mutatása</translation>
    </message>
    <message>
        <source>Slice now!</source>
        <translation>Szeletelés most!</translation>
    </message>
    <message>
        <source>Clear GCode</source>
        <translation>G-kód törlése</translation>
    </message>
    <message>
        <source>Reset camera</source>
        <translation>Kamera visszaállítása</translation>
    </message>
    <message>
        <source>Show/Hide camera position menu</source>
        <translation>Kamerapozíció menü be/ki</translation>
    </message>
    <message>
        <source>Camera menu: Reset</source>
        <translation>Kamera menü: Visszaállítás</translation>
    </message>
    <message>
        <source>Camera menu: Top view</source>
        <translation>Kamera menü: Felülnézet</translation>
    </message>
    <message>
        <source>Camera menu: Zoom extends</source>
        <translation>Kamera menü: Teljes nézet</translation>
    </message>
    <message>
        <source>Camera menu: Left view</source>
        <translation>Kamera menü: Bal nézet</translation>
    </message>
    <message>
        <source>Camera menu: Front view</source>
        <translation>Kamera menü: Elölnézet</translation>
    </message>
    <message>
        <source>Camera menu: Right view</source>
        <translation>Kamera menü: Jobb nézet</translation>
    </message>
    <message>
        <source>Camera menu: Bottom view</source>
        <translation>Kamera menü: Alulnézet</translation>
    </message>
    <message>
        <source>Camera menu: Back view</source>
        <translation>Kamera menü: Hátulnézet</translation>
    </message>
    <message>
        <source>Toggle camera recorder window</source>
        <translation>Kamerarögzítő ablak be/ki</translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation>Egyéb</translation>
    </message>
    <message>
        <source>Show/Hide UI</source>
        <translation>Felület be/ki</translation>
    </message>
    <message>
        <source>Toggle background</source>
        <translation>Háttér váltása</translation>
    </message>
    <message>
        <source>Invert selection</source>
        <translation>Kijelölés megfordítása</translation>
    </message>
    <message>
        <source>Special/Diagnostic</source>
        <translation>Speciális/diagnosztika</translation>
    </message>
    <message>
        <source>Export objects</source>
        <translation>Objektumok exportálása</translation>
    </message>
    <message>
        <source>Export DXF</source>
        <translation>DXF exportálása</translation>
    </message>
    <message>
        <source>Show FPS and stuff</source>
        <translation>FPS és egyebek mutatása</translation>
    </message>
    <message>
        <source>Dev: preview snapshot</source>
        <translation>Fejl.: előnézeti pillanatkép</translation>
    </message>
    <message>
        <source>Dev: automatic slicing test</source>
        <translation>Fejl.: automatikus szeletelési teszt</translation>
    </message>
    <message>
        <source>Show Performance</source>
        <translation>Teljesítmény mutatása</translation>
    </message>
    <message>
        <source>Store Performance as reference</source>
        <translation>Teljesítmény tárolása referenciaként</translation>
    </message>
    <message>
        <source>Disable/Enable Slicing in Preview</source>
        <translation>Szeletelés az előnézetben ki/be</translation>
    </message>
    <message>
        <source>Cancel...</source>
        <translation>Megszakítás...</translation>
    </message>
    <message>
        <source>The preset &quot;%1&quot; holds a layer script, which runs as a program while slicing.
Do you want to keep the script?</source>
        <translation>A(z) „%1” profil rétegszkriptet tartalmaz, amely szeleteléskor programként fut.
Megtartja a szkriptet?</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Név</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Szín</translation>
    </message>
    <message>
        <source>Default Preset</source>
        <translation>Alapprofil</translation>
    </message>
    <message>
        <source>Current Easy Preset</source>
        <translation>Jelenlegi egyszerű profil</translation>
    </message>
    <message>
        <source>File not found &quot;%1&quot;</source>
        <translation>A fájl nem található: „%1”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a slicer preset.</source>
        <translation>A(z) „%1” nem szeletelési profil.</translation>
    </message>
    <message>
        <source>Tool Head</source>
        <translation>Nyomtatófej</translation>
    </message>
    <message>
        <source>Cannot read file</source>
        <translation>A fájl nem olvasható</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>A fájl nem található</translation>
    </message>
    <message>
        <source>days</source>
        <translation>nap</translation>
    </message>
    <message>
        <source>Please wait</source>
        <translation>Kérem, várjon</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>A(z) &quot;%1&quot; nem olvasható: %2</translation>
    </message>
    <message>
        <source>The G-code &quot;%1&quot; holds an error; the line was skipped:</source>
        <translation>A(z) &quot;%1&quot; G-kód hibát tartalmaz; a sort kihagytuk:</translation>
    </message>
    <message>
        <source>Unknown</source>
        <comment>segment type</comment>
        <translation>Ismeretlen</translation>
    </message>
    <message>
        <source>Grayed</source>
        <comment>segment type</comment>
        <translation>Szürkített</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <comment>segment type</comment>
        <translation>Perem</translation>
    </message>
    <message>
        <source>Loop</source>
        <comment>segment type</comment>
        <translation>Hurok</translation>
    </message>
    <message>
        <source>HShell</source>
        <comment>segment type</comment>
        <translation>V-héj</translation>
    </message>
    <message>
        <source>Infill</source>
        <comment>segment type</comment>
        <translation>Kitöltés</translation>
    </message>
    <message>
        <source>Support</source>
        <comment>segment type</comment>
        <translation>Támasz</translation>
    </message>
    <message>
        <source>SoftSupport</source>
        <comment>segment type</comment>
        <translation>Lágy támasz</translation>
    </message>
    <message>
        <source>SupportTouch</source>
        <comment>segment type</comment>
        <translation>Támaszérintkezés</translation>
    </message>
    <message>
        <source>Skirt</source>
        <comment>segment type</comment>
        <translation>Szoknya</translation>
    </message>
    <message>
        <source>Raft</source>
        <comment>segment type</comment>
        <translation>Tutaj</translation>
    </message>
    <message>
        <source>OuterHair</source>
        <comment>segment type</comment>
        <translation>Külső hajszál</translation>
    </message>
    <message>
        <source>InnerHair</source>
        <comment>segment type</comment>
        <translation>Belső hajszál</translation>
    </message>
    <message>
        <source>Pillar</source>
        <comment>segment type</comment>
        <translation>Oszlop</translation>
    </message>
    <message>
        <source>Travel</source>
        <comment>segment type</comment>
        <translation>Üresjárat</translation>
    </message>
    <message>
        <source>FeedRate</source>
        <translation>Előtolás</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message numerus="yes">
        <source>The file name is too long: it has %n bytes, and a name in this folder can have at most %1. Choose a shorter name.</source>
        <translation>
            <numerusform>A fájlnév túl hosszú: %n bájtos, de ebben a mappában egy név legfeljebb %1 bájtos lehet. Válasszon rövidebb nevet.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 már létezik.
Lecseréli?</translation>
    </message>
</context>
<context>
    <name>Scripter</name>
    <message>
        <source>SlicerScript Error: %1 out of range (0..%2)</source>
        <translation>SlicerScript hiba: %1 kívül esik a tartományon (0..%2)</translation>
    </message>
    <message>
        <source>SlicerScript Error: setFan out of range (0..100)</source>
        <translation>SlicerScript hiba: setFan kívül esik a tartományon (0..100)</translation>
    </message>
    <message>
        <source>script stopped after %1 ms on layer %2 (time limit)</source>
        <translation>A szkript %1 ms után leállt a(z) %2. rétegen (időkorlát)</translation>
    </message>
</context>
<context>
    <name>Slice</name>
    <message>
        <source>nothing to print: the models give no extruding move (too thin, open or inside out?)</source>
        <translation>nincs mit nyomtatni: a modellekből nem lesz extrudáló mozgás (túl vékonyak, nyitottak vagy kifordítottak?)</translation>
    </message>
</context>
<context>
    <name>SliceScreen</name>
    <message>
        <source>Another slicing job is running</source>
        <translation>Egy másik szeletelés fut</translation>
    </message>
    <message>
        <source>Slicing was cancelled</source>
        <translation>A szeletelés megszakadt</translation>
    </message>
    <message>
        <source>Empty GCode </source>
        <translation>Üres G-kód </translation>
    </message>
    <message>
        <source>There were scripting error(s):<byte value="xd"/>
</source>
        <translation>Szkripthibák történtek:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>The generated GCode is outside the work area</source>
        <translation>A létrehozott G-kód kilóg a munkaterületről</translation>
    </message>
    <message>
        <source>Do not show this message again</source>
        <translation>Ne jelenjen meg többé ez az üzenet</translation>
    </message>
    <message>
        <source>Unsaved GCode: </source>
        <translation>Mentetlen G-kód: </translation>
    </message>
    <message>
        <source>Saving GCode file...</source>
        <translation>G-kód fájl mentése...</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;: %2</source>
        <translation>A(z) „%1” fájl nem írható: %2</translation>
    </message>
    <message>
        <source>There is no complete G-code to save.</source>
        <translation>Nincs menthető teljes G-kód.</translation>
    </message>
    <message>
        <source>Failed to start Pellund.app</source>
        <translation>A Pellund.app nem indítható</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large for a slicing profile.</source>
        <translation>A(z) „%1” fájl túl nagy egy szeletelési profilhoz.</translation>
    </message>
    <message>
        <source>Loaded GCode Preset</source>
        <translation>Betöltött G-kód profil</translation>
    </message>
    <message>
        <source>The edited G-code has not been saved.</source>
        <translation>A szerkesztett G-kód nincs elmentve.</translation>
    </message>
    <message>
        <source>The GCode is outside the work area. Save it anyway?</source>
        <translation>A G-kód kilóg a munkaterületről. Mégis menti?</translation>
    </message>
    <message>
        <source>The GCode is outside the work area. Print it anyway?</source>
        <translation>A G-kód kilóg a munkaterületről. Mégis kinyomtatja?</translation>
    </message>
    <message>
        <source>Save anyway</source>
        <translation>Mentés mégis</translation>
    </message>
    <message>
        <source>Print anyway</source>
        <translation>Nyomtatás mégis</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
</context>
<context>
    <name>UnitSelectorDialog</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;The dimensions of the imported model seem suspicious.&lt;/p&gt;&lt;p&gt;Zyvane&apos;s model space is based on millimeter (mm) units, thus models designed with different units must be resized properly.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Az importált modell méretei gyanúsak.&lt;/p&gt;&lt;p&gt;A Zyvane modelltere milliméterben (mm) számol, ezért a más mértékegységben tervezett modelleket megfelelően át kell méretezni.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Please select the original length unit of your model:</source>
        <translation>Válassza ki a modell eredeti hosszmértékegységét:</translation>
    </message>
    <message>
        <source>micron</source>
        <translation>mikron</translation>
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
        <translation>hüvelyk</translation>
    </message>
    <message>
        <source>foot</source>
        <translation>láb</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Átméretezés</translation>
    </message>
    <message>
        <source>Length unit of the model</source>
        <translation>A modell hosszegysége</translation>
    </message>
</context>
<context>
    <name>WholeFileWriter</name>
    <message>
        <source>the disk is full</source>
        <translation>a lemez megtelt</translation>
    </message>
    <message>
        <source>the file name is too long</source>
        <translation>a fájlnév túl hosszú</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>ez egy mappa</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ez nem közönséges fájl</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>a(z) %1 mappa nem hozható létre</translation>
    </message>
</context>
<context>
    <name>ZVDebug</name>
    <message>
        <source>Zyvane Debug View</source>
        <translation>Zyvane hibakereső nézet</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Mind</translation>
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
        <translation>Törlés</translation>
    </message>
</context>
<context>
    <name>ZVGCodeEditor</name>
    <message>
        <source>Cannot write file &quot;%1&quot;: %2</source>
        <translation>A(z) „%1” fájl nem írható: %2</translation>
    </message>
</context>
<context>
    <name>ZVHidContentWidget</name>
    <message>
        <source>Reset to Factory Defaults</source>
        <translation>Gyári alapértékek visszaállítása</translation>
    </message>
</context>
<context>
    <name>ZVHidField</name>
    <message>
        <source>Shortcut for &apos;%1&apos; is unbound now!</source>
        <translation>A(z) „%1” billentyűparancsa most nincs hozzárendelve!</translation>
    </message>
</context>
<context>
    <name>ZVItemDelegate</name>
    <message>
        <source>Pick a color!</source>
        <translation>Válasszon színt!</translation>
    </message>
</context>
<context>
    <name>ZVPausedLayerSlider</name>
    <message>
        <source>Pause at #</source>
        <translation>Szünet itt: #</translation>
    </message>
    <message>
        <source>No pause can be placed on layer %1: it has no move to its height.</source>
        <translation>A(z) %1. rétegre nem tehető szünet: egyetlen mozgás sem éri el a magasságát.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Eltávolítás</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Beszúrás</translation>
    </message>
    <message>
        <source>Pause Marker</source>
        <translation>Szünetjelölő</translation>
    </message>
</context>
<context>
    <name>ZVPresetControlPanel</name>
    <message>
        <source>Store</source>
        <translation>Tárolás</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Betöltés</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importálás</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportálás</translation>
    </message>
</context>
<context>
    <name>ZVPresetWidget</name>
    <message>
        <source>A conflicting printer preset &apos;%1&apos; has been found, and is renamed to &apos;%1 Modified&apos;</source>
        <translation>Ütköző nyomtatóprofil található: „%1”, átnevezve erre: „%1 Modified”</translation>
    </message>
    <message>
        <source>Delete the preset &apos;%1&apos;?</source>
        <translation>Törli a(z) „%1” profilt?</translation>
    </message>
    <message>
        <source>Store Preset</source>
        <translation>Profil tárolása</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Név</translation>
    </message>
    <message>
        <source>This preset name is reserved or contains invalid characters!</source>
        <translation>Ez a profilnév foglalt vagy érvénytelen karaktereket tartalmaz!</translation>
    </message>
    <message>
        <source>Internal error: Failed to store existing preset!</source>
        <translation>Belső hiba: a meglévő profil nem tárolható!</translation>
    </message>
    <message>
        <source>There is already a preset using this name.
Do you want to overwrite it?</source>
        <translation>Már létezik ilyen nevű profil.
Felülírja?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Felülírás</translation>
    </message>
    <message>
        <source>Auto Rename</source>
        <translation>Automatikus átnevezés</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Cannot import the preset file &quot;%1&quot;: %2</source>
        <translation>A(z) „%1” profilfájl nem importálható: %2</translation>
    </message>
    <message>
        <source>the file is too large to be a preset</source>
        <translation>a fájl túl nagy egy profilhoz</translation>
    </message>
    <message>
        <source>it holds no JSON object</source>
        <translation>nem tartalmaz JSON objektumot</translation>
    </message>
    <message>
        <source>Import Zyvane Printer Preset</source>
        <translation>Zyvane nyomtatóprofil importálása</translation>
    </message>
    <message>
        <source>Cannot write the preset file &quot;%1&quot;: %2</source>
        <translation>A(z) „%1” profilfájl nem írható: %2</translation>
    </message>
    <message>
        <source>Export Zyvane Printer Preset</source>
        <translation>Zyvane nyomtatóprofil exportálása</translation>
    </message>
</context>
<context>
    <name>ZVPreviewEditor</name>
    <message>
        <source>Object Name</source>
        <translation>Objektum neve</translation>
    </message>
    <message>
        <source>Top Layer</source>
        <translation>Felső réteg</translation>
    </message>
    <message>
        <source>Seg Type</source>
        <translation>Szakasztípus</translation>
    </message>
    <message>
        <source>ShowTravels</source>
        <translation>Üresjáratok</translation>
    </message>
    <message>
        <source>Single Head</source>
        <translation>Egy fej</translation>
    </message>
    <message>
        <source>Dual Mode</source>
        <translation>Kétfejes mód</translation>
    </message>
    <message>
        <source>SupportMode</source>
        <translation>Támasz mód</translation>
    </message>
    <message>
        <source>PathColoring</source>
        <translation>Útvonal színezése</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Intersect</source>
        <translation>Metszés</translation>
    </message>
    <message>
        <source>Don&apos;t intersect</source>
        <translation>Nincs metszés</translation>
    </message>
    <message>
        <source>Edit Camera</source>
        <translation>Kamera szerkesztése</translation>
    </message>
</context>
<context>
    <name>ZVPreviewManager</name>
    <message>
        <source>This Field can not be modified because 
%1 is still edited.</source>
        <translation>Ez a mező nem módosítható, mert 
%1 szerkesztése még folyik.</translation>
    </message>
    <message>
        <source>Item locked!</source>
        <translation>Az elem zárolva van!</translation>
    </message>
    <message>
        <source>This Field can not be modified because
the indicated item is locked.</source>
        <translation>Ez a mező nem módosítható, mert
a jelölt elem zárolva van.</translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation>Helyi menü</translation>
    </message>
    <message>
        <source>Preview in Editor Mode</source>
        <translation>Előnézet szerkesztő módban</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Előnézet</translation>
    </message>
</context>
</TS>
