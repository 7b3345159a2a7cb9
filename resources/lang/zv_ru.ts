<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>BedCheck</name>
    <message>
        <source>beyond its left edge</source>
        <translation>за левым краем</translation>
    </message>
    <message>
        <source>beyond its right edge</source>
        <translation>за правым краем</translation>
    </message>
    <message>
        <source>beyond its back edge</source>
        <translation>за задним краем</translation>
    </message>
    <message>
        <source>beyond its front edge</source>
        <translation>за передним краем</translation>
    </message>
    <message>
        <source>above the printer&apos;s height</source>
        <translation>выше высоты принтера</translation>
    </message>
    <message>
        <source>below the bed&apos;s surface</source>
        <translation>ниже поверхности стола</translation>
    </message>
    <message>
        <source>left</source>
        <translation>левого</translation>
    </message>
    <message>
        <source>right</source>
        <translation>правого</translation>
    </message>
    <message>
        <source>back</source>
        <translation>заднего</translation>
    </message>
    <message>
        <source>front</source>
        <translation>переднего</translation>
    </message>
    <message>
        <source>the models lie off the bed</source>
        <translation>модели выходят за пределы стола</translation>
    </message>
    <message>
        <source>the skirt lies off the bed</source>
        <translation>юбка выходит за пределы стола</translation>
    </message>
    <message>
        <source>the brim lies off the bed</source>
        <translation>кайма выходит за пределы стола</translation>
    </message>
    <message>
        <source>the raft lies off the bed</source>
        <translation>подложка выходит за пределы стола</translation>
    </message>
    <message>
        <source>the prime pillar lies off the bed</source>
        <translation>башня подачи выходит за пределы стола</translation>
    </message>
    <message>
        <source>switch the skirt off (SkirtEnable), or give it fewer loops (SkirtMinCount, SkirtMinLength) or a smaller offset (SkirtOffset)</source>
        <translation>отключите юбку (SkirtEnable) или уменьшите число петель (SkirtMinCount, SkirtMinLength) или отступ (SkirtOffset)</translation>
    </message>
    <message>
        <source>switch the brim off (BrimEnable) or give it fewer loops (BrimCount)</source>
        <translation>отключите кайму (BrimEnable) или уменьшите число петель (BrimCount)</translation>
    </message>
    <message>
        <source>switch the raft off (RaftEnable) or give it a smaller offset (RaftOffset)</source>
        <translation>отключите подложку (RaftEnable) или уменьшите её отступ (RaftOffset)</translation>
    </message>
    <message>
        <source>switch the pillar off (HasPillar)</source>
        <translation>отключите башню (HasPillar)</translation>
    </message>
    <message>
        <source>%1 mm %2</source>
        <translation>%1 mm %2</translation>
    </message>
    <message>
        <source>%1 mm away from the %2 edge</source>
        <translation>на %1 mm от %2 края</translation>
    </message>
    <message>
        <source>move the models %1</source>
        <translation>сдвиньте модели %1</translation>
    </message>
    <message>
        <source> and </source>
        <translation> и </translation>
    </message>
    <message>
        <source>, or </source>
        <translation>, или </translation>
    </message>
    <message>
        <source>%1; on the %2 x %3 mm bed</source>
        <translation>%1; стол %2 x %3 mm</translation>
    </message>
    <message>
        <source>head %1&apos;s models lie beyond its reach</source>
        <translation>модели головки %1 выходят за пределы её досягаемости</translation>
    </message>
    <message>
        <source>head %1&apos;s skirt lies beyond its reach</source>
        <translation>юбка головки %1 выходит за пределы её досягаемости</translation>
    </message>
    <message>
        <source>head %1&apos;s brim lies beyond its reach</source>
        <translation>кайма головки %1 выходит за пределы её досягаемости</translation>
    </message>
    <message>
        <source>head %1&apos;s raft lies beyond its reach</source>
        <translation>подложка головки %1 выходит за пределы её досягаемости</translation>
    </message>
    <message>
        <source>head %1&apos;s moves on the prime pillar lie beyond its reach</source>
        <translation>движения головки %1 по башне очистки выходят за пределы её досягаемости</translation>
    </message>
    <message>
        <source>give them to head %1</source>
        <translation>отдайте их головке %1</translation>
    </message>
    <message>
        <source>let head %1 print it (SkirtHead)</source>
        <translation>пусть её печатает головка %1 (SkirtHead)</translation>
    </message>
    <message>
        <source>let head %1 print it (BrimHead)</source>
        <translation>пусть её печатает головка %1 (BrimHead)</translation>
    </message>
    <message>
        <source>let head %1 print it (RaftHead)</source>
        <translation>пусть её печатает головка %1 (RaftHead)</translation>
    </message>
    <message>
        <source>no side of the models has room for it, so make them smaller or fewer</source>
        <translation>ни с одной стороны моделей для неё нет места, поэтому уменьшите модели или их число</translation>
    </message>
    <message>
        <source>no shift of the models helps: scale them down, print fewer copies or use a printer with a larger bed</source>
        <translation>сдвиг моделей не поможет: уменьшите их, напечатайте меньше копий или возьмите принтер с бо́льшим столом</translation>
    </message>
    <message>
        <source>%1, where head 1 reaches X %2 to %3 and head 2 X %4 to %5</source>
        <translation>%1, где головка 1 достаёт от X %2 до %3, а головка 2 от X %4 до %5</translation>
    </message>
    <message>
        <source>switch the skirt off (SkirtEnable)</source>
        <translation>отключите юбку (SkirtEnable)</translation>
    </message>
    <message>
        <source>switch the brim off (BrimEnable)</source>
        <translation>отключите кайму (BrimEnable)</translation>
    </message>
    <message>
        <source>switch the raft off (RaftEnable)</source>
        <translation>отключите подложку (RaftEnable)</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s models</source>
        <translation>копия на %1 mm правее задевает модели головки 1</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s skirt</source>
        <translation>копия на %1 mm правее задевает юбку головки 1</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s brim</source>
        <translation>копия на %1 mm правее задевает кайму головки 1</translation>
    </message>
    <message>
        <source>the copy %1 mm to the right meets head 1&apos;s raft</source>
        <translation>копия на %1 mm правее задевает подложку головки 1</translation>
    </message>
    <message>
        <source>set a Custom Parallel Distance of at least %1 mm</source>
        <translation>задайте «Своё расстояние» не меньше %1 mm</translation>
    </message>
    <message>
        <source>make the models smaller or fewer</source>
        <translation>уменьшите модели или их число</translation>
    </message>
    <message>
        <source>the models lie outside the part of the bed head 1 prints in</source>
        <translation>модели выходят за пределы участка стола, где печатает головка 1</translation>
    </message>
    <message>
        <source>the skirt lies outside the part of the bed head 1 prints in</source>
        <translation>юбка выходит за пределы участка стола, где печатает головка 1</translation>
    </message>
    <message>
        <source>the brim lies outside the part of the bed head 1 prints in</source>
        <translation>кайма выходит за пределы участка стола, где печатает головка 1</translation>
    </message>
    <message>
        <source>the raft lies outside the part of the bed head 1 prints in</source>
        <translation>подложка выходит за пределы участка стола, где печатает головка 1</translation>
    </message>
    <message>
        <source>the prime pillar lies outside the part of the bed head 1 prints in</source>
        <translation>башня подачи выходит за пределы участка стола, где печатает головка 1</translation>
    </message>
    <message>
        <source>move head %1&apos;s models %2</source>
        <translation>сдвиньте модели головки %1 %2</translation>
    </message>
    <message>
        <source>%1, where Parallel Mode lets head 1 print in X %2 to %3 and head 2 prints its copy %4 mm to the right</source>
        <translation>%1, где в параллельном режиме головка 1 печатает от X %2 до %3, а головка 2 печатает её копию на %4 mm правее</translation>
    </message>
    <message>
        <source>%1, where Mirror mode lets head 1 print in X %2 to %3, so that head 2, printing the mirrored copy, stays at least %4 mm away</source>
        <translation>%1, где в зеркальном режиме головка 1 печатает от X %2 до %3, чтобы головка 2, печатающая зеркальную копию, оставалась не ближе %4 mm</translation>
    </message>
    <message>
        <source>%1, where Backup Mode lets head 1 print in X %2 to %3, which head 2 reaches as well</source>
        <translation>%1, где в резервном режиме головка 1 печатает от X %2 до %3, куда достаёт и головка 2</translation>
    </message>
    <message>
        <source>move them towards the bed&apos;s centre, scale them down or print fewer copies</source>
        <translation>сдвиньте их к центру стола, уменьшите их или печатайте меньше копий</translation>
    </message>
    <message>
        <source>%1 mm beyond its round edge</source>
        <translation>на %1 mm за его круглым краем</translation>
    </message>
    <message>
        <source>the raft lifts the models %1 mm above the printer&apos;s height (switch the raft off (RaftEnable) or make the models lower)</source>
        <translation>подложка поднимает модели на %1 mm выше высоты принтера (отключите подложку (RaftEnable) или сделайте модели ниже)</translation>
    </message>
    <message>
        <source>the top of the models on the raft leaves %1 mm above it for the lift at the end: the printer is %2 mm tall</source>
        <translation>над верхом моделей на подложке остаётся %1 mm для подъёма в конце: высота принтера %2 mm</translation>
    </message>
    <message>
        <source>the top of the models leaves %1 mm above it for the lift at the end: the printer is %2 mm tall</source>
        <translation>над верхом моделей остаётся %1 mm для подъёма в конце: высота принтера %2 mm</translation>
    </message>
    <message>
        <source>the head rises to %1 mm; make the models lower</source>
        <translation>головка поднимается до %1 mm; сделайте модели ниже</translation>
    </message>
    <message>
        <source>head 1 reaches no part of the bed: the heads stand %1 mm apart</source>
        <translation>головка 1 не достаёт ни до какой части стола: головки стоят в %1 mm друг от друга</translation>
    </message>
    <message>
        <source>Parallel Mode leaves head 1 no part of the bed to print in: head 2 prints its copy %1 mm to the right</source>
        <translation>в параллельном режиме головке 1 не остаётся участка стола для печати: головка 2 печатает её копию на %1 mm правее</translation>
    </message>
    <message>
        <source>Mirror mode leaves head 1 no part of the bed to print in: the heads stand %1 mm apart</source>
        <translation>в зеркальном режиме головке 1 не остаётся участка стола для печати: головки стоят в %1 mm друг от друга</translation>
    </message>
    <message>
        <source>Backup Mode leaves head 1 no part of the bed to print in: the heads stand %1 mm apart</source>
        <translation>в резервном режиме головке 1 не остаётся участка стола для печати: головки стоят в %1 mm друг от друга</translation>
    </message>
    <message>
        <source>choose another dual-head mode</source>
        <translation>выберите другой режим двух экструдеров</translation>
    </message>
    <message>
        <source>set a Custom Parallel Distance below %1 mm</source>
        <translation>задайте «Своё расстояние» меньше %1 mm</translation>
    </message>
    <message>
        <source>head 2 cannot print its copy %1 mm to the right: the heads stand %2 mm apart</source>
        <translation>головка 2 не может печатать копию на %1 mm правее: головки стоят в %2 mm друг от друга</translation>
    </message>
    <message>
        <source>the models&apos; copy %1 mm to the right lies off the bed</source>
        <translation>копия моделей на %1 mm правее выходит за пределы стола</translation>
    </message>
    <message>
        <source>the skirt&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>копия юбки на %1 mm правее выходит за пределы стола</translation>
    </message>
    <message>
        <source>the brim&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>копия каймы на %1 mm правее выходит за пределы стола</translation>
    </message>
    <message>
        <source>the raft&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>копия подложки на %1 mm правее выходит за пределы стола</translation>
    </message>
    <message>
        <source>the prime pillar&apos;s copy %1 mm to the right lies off the bed</source>
        <translation>копия башни подачи на %1 mm правее выходит за пределы стола</translation>
    </message>
    <message>
        <source>the head moves %1 mm %2</source>
        <translation>головка опускается на %1 mm %2</translation>
    </message>
    <message>
        <source>raise ZAdjust, now %1 mm</source>
        <translation>увеличьте ZAdjust, сейчас %1 mm</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Loading object file...</source>
        <translation>Загрузка файла объекта...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Could not download %1: %2</source>
        <translation>Не удалось загрузить %1: %2</translation>
    </message>
    <message>
        <source>nothing was received</source>
        <translation>ничего не получено</translation>
    </message>
    <message>
        <source>Export object:</source>
        <translation>Экспорт объекта:</translation>
    </message>
    <message>
        <source>Export scene</source>
        <translation>Экспорт сцены</translation>
    </message>
    <message>
        <source>Export selected objects</source>
        <translation>Экспорт выбранных объектов</translation>
    </message>
    <message>
        <source>Objects can be exported as STL (.stl) or Wavefront OBJ (.obj) only, not as %1.</source>
        <translation>Объекты можно экспортировать только в STL (.stl) или Wavefront OBJ (.obj), но не в %1.</translation>
    </message>
</context>
<context>
    <name>Faces</name>
    <message>
        <source>Error loading picture.</source>
        <translation>Ошибка загрузки изображения.</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>The file type &quot;%1&quot; is not a mesh format that can be read.</source>
        <translation>Тип файла &quot;%1&quot; не является читаемым форматом сетки.</translation>
    </message>
    <message numerus="yes">
        <source>Error loading picture. %1 x %2 pixels is above the limit of %n pixels.</source>
        <translation>
            <numerusform>Ошибка загрузки изображения. Размер %1 x %2 превышает предел в %n пиксель.</numerusform>
            <numerusform>Ошибка загрузки изображения. Размер %1 x %2 превышает предел в %n пикселя.</numerusform>
            <numerusform>Ошибка загрузки изображения. Размер %1 x %2 превышает предел в %n пикселей.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>The project has been modified.</source>
        <translation>Проект изменён.</translation>
    </message>
    <message>
        <source>Do you want to save your changes?</source>
        <translation>Сохранить изменения?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Не сохранять</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Loading project file...</source>
        <translation>Загрузка файла проекта...</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; is empty.</source>
        <translation>Файл проекта «%1» пуст.</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>Не удалось сохранить %1: %2</translation>
    </message>
    <message>
        <source>Saving project file...</source>
        <translation>Сохранение файла проекта...</translation>
    </message>
    <message>
        <source>Cannot open the project &quot;%1&quot;: %2</source>
        <translation>Не удаётся открыть проект &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>FrmMain</name>
    <message>
        <source>Select all</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>Снять выбор</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Опустить</translation>
    </message>
    <message>
        <source>Realign</source>
        <translation>Расставить</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Размножить</translation>
    </message>
    <message>
        <source>Angle snap</source>
        <translation>Шаг угла</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Mirror X</source>
        <translation>Отразить X</translation>
    </message>
    <message>
        <source>MirrorY</source>
        <translation>Отразить Y</translation>
    </message>
    <message>
        <source>MirrorZ</source>
        <translation>Отразить Z</translation>
    </message>
    <message>
        <source>Locks or unlocks XYZ values.</source>
        <translation>Связывает или разделяет значения XYZ.</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Равномерно</translation>
    </message>
    <message>
        <source>Mirrors the whole workarea including support structures.</source>
        <translation>Отражает всю рабочую область вместе с поддержками.</translation>
    </message>
    <message>
        <source>Mirror X All</source>
        <translation>Отразить всё по X</translation>
    </message>
    <message>
        <source>SupportBar base thickness</source>
        <translation>Базовая толщина опоры</translation>
    </message>
    <message>
        <source>Minimum surface steepness:</source>
        <translation>Минимальная крутизна поверхности:</translation>
    </message>
    <message>
        <source>Automatic supports only from bed</source>
        <translation>Автоподдержки только от стола</translation>
    </message>
    <message>
        <source>Scale by</source>
        <translation>Множитель</translation>
    </message>
    <message>
        <source>Auto-Generate Support</source>
        <translation>Создать поддержки</translation>
    </message>
    <message>
        <source>Clear all the supports</source>
        <translation>Удалить все поддержки</translation>
    </message>
    <message>
        <source>GCode filename ... it&apos;s a placeholder for a very long filename.</source>
        <translation>Имя файла G-кода ... место для очень длинного имени файла.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Head 1</source>
        <translation>Головка 1</translation>
    </message>
    <message>
        <source>Head 2</source>
        <translation>Головка 2</translation>
    </message>
    <message>
        <source>Head 3</source>
        <translation>Головка 3</translation>
    </message>
    <message>
        <source>Head 4</source>
        <translation>Головка 4</translation>
    </message>
    <message>
        <source>Visible layers</source>
        <translation>Видимые слои</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Слой</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>It appears on the printer&apos;s display when layer paused.</source>
        <translation>Отображается на экране принтера при паузе на этом слое.</translation>
    </message>
    <message>
        <source>Pause Marker</source>
        <translation>Метка паузы</translation>
    </message>
    <message>
        <source>Insert / Remove</source>
        <translation>Вставить / Удалить</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Домой</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Верх</translation>
    </message>
    <message>
        <source>Extends</source>
        <translation>Всё</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Слева</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Перед</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Справа</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Низ</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Зад</translation>
    </message>
    <message>
        <source>Bisect</source>
        <translation>Разрезать</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Разделить</translation>
    </message>
    <message>
        <source>Dual Extruder Mode</source>
        <translation>Режим двух экструдеров</translation>
    </message>
    <message>
        <source>Support Mode</source>
        <translation>Режим поддержек</translation>
    </message>
    <message>
        <source>Parallel Mode</source>
        <translation>Параллельный режим</translation>
    </message>
    <message>
        <source>Mirror mode</source>
        <translation>Зеркальный режим</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>Резервный режим</translation>
    </message>
    <message>
        <source>Custom Parallel Distance</source>
        <translation>Своё расстояние</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Расстояние</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Active Dual Extruder Mode&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Текущий режим двух экструдеров&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;If checked in parallel mode you can specify a custom distance between the heads&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Если включено, в параллельном режиме можно задать своё расстояние между головками&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Specify the custom disance between the heads in parallel mode&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Задайте своё расстояние между головками в параллельном режиме&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on or drag a rectangle around objects with &lt;b&gt;LMB&lt;/b&gt; to select them.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to add object to the current selection.&lt;br/&gt;Use &lt;b&gt;CTRL&lt;/b&gt; to toggle selection.&lt;br/&gt;&lt;b&gt;Mouse wheel&lt;/b&gt; zooms in and out. It also sets viewing target.&lt;br/&gt;View can be rotated around target with &lt;b&gt;right mouse button&lt;/b&gt;.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to pan, and &lt;b&gt;CTRL&lt;/b&gt; to look around.&lt;br/&gt;View can also be panned with &lt;b&gt;middle mouse button&lt;/b&gt;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Щёлкните по объектам или обведите их рамкой &lt;b&gt;левой кнопкой мыши&lt;/b&gt;, чтобы выбрать их.&lt;br/&gt;&lt;b&gt;SHIFT&lt;/b&gt; добавляет объект к выбору.&lt;br/&gt;&lt;b&gt;CTRL&lt;/b&gt; переключает выбор.&lt;br/&gt;&lt;b&gt;Колесо мыши&lt;/b&gt; приближает и отдаляет. Оно же задаёт точку обзора.&lt;br/&gt;Вид вращается вокруг точки обзора &lt;b&gt;правой кнопкой мыши&lt;/b&gt;.&lt;br/&gt;&lt;b&gt;SHIFT&lt;/b&gt; сдвигает вид, &lt;b&gt;CTRL&lt;/b&gt; позволяет осмотреться.&lt;br/&gt;Вид также сдвигается &lt;b&gt;средней кнопкой мыши&lt;/b&gt;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click and drag the selected objects with &lt;b&gt;LMB&lt;/b&gt; to move them.&lt;br/&gt;&lt;b&gt;SHIFT&lt;/b&gt; snaps the operation to an axis.&lt;br/&gt;Hold &lt;b&gt;ALT&lt;/b&gt; to clone selected objects.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to move more precisely.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Перетаскивайте выбранные объекты &lt;b&gt;левой кнопкой мыши&lt;/b&gt;, чтобы переместить их.&lt;br/&gt;&lt;b&gt;SHIFT&lt;/b&gt; привязывает движение к оси.&lt;br/&gt;Удерживайте &lt;b&gt;ALT&lt;/b&gt;, чтобы клонировать выбранные объекты.&lt;br/&gt;Удерживайте &lt;b&gt;CTRL&lt;/b&gt; для точного перемещения.&lt;/p&gt;&lt;p&gt;Камера и выбор работают как в режиме выбора.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click and drag the selected objects with &lt;b&gt;LMB&lt;/b&gt; to rotate them.&lt;br/&gt;Use &lt;b&gt;ALT&lt;/b&gt; to roll the objects.&lt;br/&gt;Hold &lt;b&gt;SHIFT&lt;/b&gt; to toggle angle snap.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to rotate more precisely.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Перетаскивайте выбранные объекты &lt;b&gt;левой кнопкой мыши&lt;/b&gt;, чтобы повернуть их.&lt;br/&gt;&lt;b&gt;ALT&lt;/b&gt; наклоняет объекты.&lt;br/&gt;Удерживайте &lt;b&gt;SHIFT&lt;/b&gt;, чтобы переключить шаг угла.&lt;br/&gt;Удерживайте &lt;b&gt;CTRL&lt;/b&gt; для точного поворота.&lt;/p&gt;&lt;p&gt;Камера и выбор работают как в режиме выбора.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click and drag selected objects with &lt;b&gt;LMB&lt;/b&gt; to resize them.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to resize along one axis.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to resize more precisely.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Перетаскивайте выбранные объекты &lt;b&gt;левой кнопкой мыши&lt;/b&gt;, чтобы изменить их размер.&lt;br/&gt;&lt;b&gt;SHIFT&lt;/b&gt; меняет размер вдоль одной оси.&lt;br/&gt;Удерживайте &lt;b&gt;CTRL&lt;/b&gt; для точного изменения размера.&lt;/p&gt;&lt;p&gt;Камера и выбор работают как в режиме выбора.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on a surface to place support bars.&lt;br/&gt;Drag to another surface to make a free-hand bar.&lt;br/&gt;Use &lt;b&gt;SHIFT&lt;/b&gt; to straighten the bar vertically.&lt;br/&gt;Hold &lt;b&gt;CTRL&lt;/b&gt; to delete bars.&lt;br/&gt;&lt;b&gt;NUMPAD +/-&lt;/b&gt; adjusts bar size.&lt;br/&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Щёлкните по поверхности, чтобы поставить опоры.&lt;br/&gt;Перетащите к другой поверхности, чтобы провести опору вручную.&lt;br/&gt;&lt;b&gt;SHIFT&lt;/b&gt; выпрямляет опору по вертикали.&lt;br/&gt;Удерживайте &lt;b&gt;CTRL&lt;/b&gt;, чтобы удалять опоры.&lt;br/&gt;&lt;b&gt;NUMPAD +/-&lt;/b&gt; меняет толщину опоры.&lt;br/&gt;Камера и выбор работают как в режиме выбора.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on an object&apos;s surface with &lt;b&gt;LMB&lt;/b&gt; to align it on the ground.&lt;br/&gt;Drag with &lt;b&gt;LMB&lt;/b&gt; to pick the target surface.&lt;br/&gt;Use &lt;b&gt;ALT&lt;/b&gt; to roll the object around the surface normal.&lt;br/&gt;Hold &lt;b&gt;SHIFT&lt;/b&gt; to toggle angle snap.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Щёлкните &lt;b&gt;левой кнопкой мыши&lt;/b&gt; по поверхности объекта, чтобы положить его этой гранью на стол.&lt;br/&gt;Перетаскивайте &lt;b&gt;левой кнопкой мыши&lt;/b&gt;, чтобы выбрать нужную поверхность.&lt;br/&gt;&lt;b&gt;ALT&lt;/b&gt; вращает объект вокруг нормали поверхности.&lt;br/&gt;Удерживайте &lt;b&gt;SHIFT&lt;/b&gt;, чтобы переключить шаг угла.&lt;/p&gt;&lt;p&gt;Камера и выбор работают как в режиме выбора.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Specify a plane to cut the object into two individual one.&lt;br/&gt;You can drag the yellow frame to move the cutting plane. Drag the purple arrows to rotate!&lt;br/&gt;Click on purple arrows to rotate and snap by 90 degrees!&lt;br/&gt;You can drop the cutting plane onto the surface of any object by clicking mouse button and the &lt;b&gt;Alt&lt;/b&gt; key.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Задайте плоскость, которая разрежет объект на две отдельные части.&lt;br/&gt;Перетаскивайте жёлтую рамку, чтобы сдвинуть плоскость разреза. Перетаскивайте фиолетовые стрелки, чтобы повернуть её!&lt;br/&gt;Щелчок по фиолетовым стрелкам поворачивает плоскость на 90 градусов!&lt;br/&gt;Щелчком мыши с клавишей &lt;b&gt;Alt&lt;/b&gt; плоскость разреза ложится на поверхность любого объекта.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Models that contain multiple disjoint surfaces can be decomposed, i.e. split into individual objects.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Модели из нескольких несвязанных поверхностей можно разобрать, т. е. разделить на отдельные объекты.&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;You can select the desired dual extruder mode from the list.&lt;br/&gt;&lt;br/&gt;- With &lt;i&gt;&lt;u&gt;Dual Extruder Mode&lt;/u&gt;&lt;/i&gt; you can assign an extruder for each object in the project.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Support Mode&lt;/u&gt;&lt;/i&gt; lets you select one of the extruders to create the support bars.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Parallel Mode&lt;/u&gt;&lt;/i&gt; duplicates the objects and prints them simultaneously with the specified shift.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Mirror Mode&lt;/u&gt;&lt;/i&gt; duplicates and mirrors the objects, and prints them simultaneously.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Backup Mode&lt;/u&gt;&lt;/i&gt; helps in case of irresolvable clogging by using the second head as backup.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Выберите нужный режим двух экструдеров из списка.&lt;br/&gt;&lt;br/&gt;- В &lt;i&gt;&lt;u&gt;режиме двух экструдеров&lt;/u&gt;&lt;/i&gt; каждому объекту проекта можно назначить экструдер.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Режим поддержек&lt;/u&gt;&lt;/i&gt; печатает опоры одним из экструдеров.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Параллельный режим&lt;/u&gt;&lt;/i&gt; удваивает объекты и печатает их одновременно с заданным сдвигом.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Зеркальный режим&lt;/u&gt;&lt;/i&gt; удваивает и отражает объекты и печатает их одновременно.&lt;br/&gt;- &lt;i&gt;&lt;u&gt;Резервный режим&lt;/u&gt;&lt;/i&gt; помогает при неустранимом засоре, используя вторую головку как запасную.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <translation>Несохранённый G-код: </translation>
    </message>
    <message>
        <source>Multiply object</source>
        <translation>Размножить объект</translation>
    </message>
    <message>
        <source>Multiply objects</source>
        <translation>Размножить объекты</translation>
    </message>
    <message>
        <source>How many total instances you want?</source>
        <translation>Сколько всего экземпляров нужно?</translation>
    </message>
    <message>
        <source>Invalid number format.</source>
        <translation>Неверный формат числа.</translation>
    </message>
    <message>
        <source>Can not multiply by negative numbers.</source>
        <translation>Нельзя размножать на отрицательное число.</translation>
    </message>
    <message>
        <source>You are not connected to the internet!</source>
        <translation>Нет подключения к интернету!</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Проверка обновлений</translation>
    </message>
    <message>
        <source>Looks like Zyvane started for the first time.
Do you want to check for updates on application startup?</source>
        <translation>Похоже, Zyvane запущен впервые.
Проверять обновления при запуске программы?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>These objects could not be split and stay as they were:</source>
        <translation>Эти объекты не удалось разделить, они остались без изменений:</translation>
    </message>
    <message>
        <source>GCode:</source>
        <translation>G-код:</translation>
    </message>
    <message>
        <source>Project:</source>
        <translation>Проект:</translation>
    </message>
    <message numerus="yes">
        <source>Can not make more than %n objects.</source>
        <translation>
            <numerusform>Нельзя создать больше %n объекта.</numerusform>
            <numerusform>Нельзя создать больше %n объектов.</numerusform>
            <numerusform>Нельзя создать больше %n объектов.</numerusform>
        </translation>
    </message>
    <message>
        <source>unknown failure</source>
        <translation>неизвестная ошибка</translation>
    </message>
    <message>
        <source>There is no object to cut.</source>
        <translation>Нет объектов для разрезания.</translation>
    </message>
    <message>
        <source>These objects were not cut and stay as they were:</source>
        <translation>Эти объекты не разрезаны и остались без изменений:</translation>
    </message>
    <message>
        <source>%1: the plane does not divide it into two parts</source>
        <translation>%1: плоскость не делит его на две части</translation>
    </message>
    <message>
        <source>The support bars were removed, as every cut removes them; Undo (Ctrl+Z) brings them back.</source>
        <translation>Опоры удалены, как при каждом разрезании; «Отменить» (Ctrl+Z) вернёт их.</translation>
    </message>
</context>
<context>
    <name>FrmOptions</name>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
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
        <translation>Интернет</translation>
    </message>
    <message>
        <source>Check for updates on startup</source>
        <translation>Проверять обновления при запуске</translation>
    </message>
    <message>
        <source>Check for updates now</source>
        <translation>Проверить обновления сейчас</translation>
    </message>
    <message>
        <source>Share usage statistics to help improve Zyvane</source>
        <translation>Отправлять статистику использования для улучшения Zyvane</translation>
    </message>
    <message>
        <source>Slicer CPU usage</source>
        <translation>Загрузка ЦП при нарезке</translation>
    </message>
    <message>
        <source>Maximum number of cores</source>
        <translation>Максимум ядер</translation>
    </message>
    <message>
        <source>Thread priority</source>
        <translation>Приоритет потоков ЦП</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Высокий</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Редактор</translation>
    </message>
    <message>
        <source>Panel alignment</source>
        <translation>Выравнивание панелей</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Слева</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Справа</translation>
    </message>
    <message>
        <source>Autohide</source>
        <translation>Автоскрытие</translation>
    </message>
    <message>
        <source>Disable &quot;The generated GCode is outside the work area&quot; pop-up window</source>
        <translation>Отключить окно «Созданный G-код выходит за рабочую область»</translation>
    </message>
    <message>
        <source>File handling</source>
        <translation>Работа с файлами</translation>
    </message>
    <message>
        <source>GCode file extensions</source>
        <translation>Расширения файлов G-кода</translation>
    </message>
    <message>
        <source>gcode; gco</source>
        <translation>gcode; gco</translation>
    </message>
    <message>
        <source>Semicolon separated list. Example: &quot;gcode; gco&quot;. First extension is used for saving.</source>
        <translation>Список через точку с запятой, например «gcode; gco». Первое расширение используется при сохранении.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Sliced GCode filename prefix</source>
        <translation>Префикс имени файла G-кода</translation>
    </message>
    <message>
        <source>suffix</source>
        <translation>суффикс</translation>
    </message>
    <message>
        <source>Remember different paths for each file types (project/model/gcode).</source>
        <translation>Запоминать отдельный путь для каждого типа файлов (проект/модель/G-код).</translation>
    </message>
    <message>
        <source>Ignore unknown gcode</source>
        <translation>Пропускать неизвестный G-код</translation>
    </message>
    <message>
        <source>Import slicer presets of 1.14</source>
        <translation>Импорт профилей нарезки 1.14</translation>
    </message>
    <message>
        <source>Associated file types</source>
        <translation>Связанные типы файлов</translation>
    </message>
    <message>
        <source>*.zvprj</source>
        <translation>*.zvprj</translation>
    </message>
    <message>
        <source>Zyvane project</source>
        <translation>Проект Zyvane</translation>
    </message>
    <message>
        <source>*.zvsp</source>
        <translation>*.zvsp</translation>
    </message>
    <message>
        <source>Zyvane slicer preset</source>
        <translation>Профиль нарезки Zyvane</translation>
    </message>
    <message>
        <source>*.stl</source>
        <translation>*.stl</translation>
    </message>
    <message>
        <source>3d model file</source>
        <translation>Файл 3D-модели</translation>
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
        <translation>Файл G-кода</translation>
    </message>
    <message>
        <source>Associate
now!</source>
        <translation>Связать
сейчас!</translation>
    </message>
    <message>
        <source>Note that you can&apos;t remove existing associations.</source>
        <translation>Существующие связи удалить нельзя.</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Графика</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Размер шрифта</translation>
    </message>
    <message>
        <source>Extra Small</source>
        <translation>Очень мелкий</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Мелкий</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Средний</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Крупный</translation>
    </message>
    <message>
        <source>Extra Large</source>
        <translation>Очень крупный</translation>
    </message>
    <message>
        <source>Rendering API</source>
        <translation>Графический API</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Select rendering API on program startup.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Auto&lt;/span&gt;: The program (Qt) will chose the best API based on the current OpenGL capabilities. Probably it will chose OpenGL.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;OpenGL&lt;/span&gt;: Delivers best performance and graphics quality. Recommended for AMD and NVidia GPUs.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Direct3D&lt;/span&gt;: It will run on a wider range of GPUs. Accessing Direct3D through the ANGLE project. Only &quot;legacy&quot; object display mode and &quot;legacy&amp;compressed&quot; gcode display modes are supported.&lt;br/&gt;&lt;br/&gt;Hint: If something&apos;s wrong, make sure you&apos;re using the latest drivers of your GPU.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;MAC&lt;/span&gt;: This setting have no effect. OpenGL is used.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Выбор графического API при запуске программы.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Auto&lt;/span&gt;: Программа (Qt) выберет лучший API по возможностям OpenGL; скорее всего, OpenGL.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;OpenGL&lt;/span&gt;: Лучшая производительность и качество изображения. Рекомендуется для видеокарт AMD и NVidia.&lt;br/&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Direct3D&lt;/span&gt;: Работает на большем числе видеокарт; Direct3D используется через проект ANGLE. Поддерживаются только режим отображения объектов «legacy» и режимы G-кода «legacy&amp;compressed».&lt;br/&gt;&lt;br/&gt;Совет: если что-то не так, убедитесь, что установлены последние драйверы видеокарты.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;MAC&lt;/span&gt;: Эта настройка не действует, используется OpenGL.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>OpenGL</source>
        <translation>OpenGL</translation>
    </message>
    <message>
        <source>Legacy</source>
        <translation>Старый</translation>
    </message>
    <message>
        <source>Object viewer</source>
        <translation>Просмотр объектов</translation>
    </message>
    <message>
        <source>Mark objects outside the workarea</source>
        <translation>Отмечать объекты вне рабочей области</translation>
    </message>
    <message>
        <source>Show backfaces</source>
        <translation>Показывать обратные стороны</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Environment mapping</source>
        <translation>Карта окружения</translation>
    </message>
    <message>
        <source>Zuzor shader</source>
        <translation>Шейдер Zuzor</translation>
    </message>
    <message>
        <source>GCode viewer</source>
        <translation>Просмотр G-кода</translation>
    </message>
    <message>
        <source>Environment mapping (Legacy mode only)</source>
        <translation>Карта окружения (только старый режим)</translation>
    </message>
    <message>
        <source>Graphics system information</source>
        <translation>Сведения о графической системе</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Клавиатура</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Цвета</translation>
    </message>
    <message>
        <source>grSegTypeColors</source>
        <translation>grSegTypeColors</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Grayed</source>
        <translation>Неактивно</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>Периметр</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Петля</translation>
    </message>
    <message>
        <source>HShell</source>
        <translation>Гор. оболочка</translation>
    </message>
    <message>
        <source>Infill</source>
        <translation>Заполнение</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Поддержки</translation>
    </message>
    <message>
        <source>SoftSupport</source>
        <translation>Мягкие поддержки</translation>
    </message>
    <message>
        <source>SupportTouch</source>
        <translation>Касание поддержек</translation>
    </message>
    <message>
        <source>Skirt</source>
        <translation>Юбка</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>Подложка</translation>
    </message>
    <message>
        <source>OuterHair</source>
        <translation>Внешняя линия</translation>
    </message>
    <message>
        <source>InnerHair</source>
        <translation>Внутренняя линия</translation>
    </message>
    <message>
        <source>Pillar</source>
        <translation>Башня</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Холостой ход</translation>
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
        <translation>В буфер обмена</translation>
    </message>
    <message>
        <source>Load from Clipboard</source>
        <translation>Из буфера обмена</translation>
    </message>
    <message>
        <source>Load Defaults</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Принтер</translation>
    </message>
    <message>
        <source>Printer presets</source>
        <translation>Профили принтеров</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Width (X)</source>
        <translation>Ширина (X)</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Depth (Y)</source>
        <translation>Глубина (Y)</translation>
    </message>
    <message>
        <source>Height (Z)</source>
        <translation>Высота (Z)</translation>
    </message>
    <message>
        <source>Coordinate system</source>
        <translation>Система координат</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>+ Direction</source>
        <translation>+ Направление</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Смещение</translation>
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
        <translation>Передний левый угол</translation>
    </message>
    <message>
        <source>Circular platform</source>
        <translation>Круглая платформа</translation>
    </message>
    <message>
        <source>0,0 position on bed is at </source>
        <translation>Точка 0,0 на столе находится </translation>
    </message>
    <message>
        <source>GCode Header</source>
        <translation>Начальный G-код</translation>
    </message>
    <message>
        <source>Change Icon...</source>
        <translation>Сменить значок...</translation>
    </message>
    <message>
        <source>GCode Footer</source>
        <translation>Конечный G-код</translation>
    </message>
    <message>
        <source>Dual Extruder</source>
        <translation>Два экструдера</translation>
    </message>
    <message>
        <source>Work area offset</source>
        <translation>Смещение рабочей области</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;You can select if the printer has dual extruder&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Укажите, есть ли у принтера два экструдера&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Filament price/meter</source>
        <translation>Цена филамента/метр</translation>
    </message>
    <message>
        <source>Specify in the form &quot;name1=price1; name2=price2;...&quot;</source>
        <translation>Укажите в виде «имя1=цена1; имя2=цена2;...»</translation>
    </message>
    <message>
        <source>PLA=0.091; ABS=0.075; PVA=0.15</source>
        <translation>PLA=0.091; ABS=0.075; PVA=0.15</translation>
    </message>
    <message>
        <source>GCode viewer acceleration estimation</source>
        <translation>Оценка ускорений при просмотре G-кода</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;When a GCode is loaded, this option will estimate accelerated/decelerated times (unless the GCode already sliced with embedded acceleration).&lt;/p&gt;&lt;p&gt;The acceleration simulation takes significantly more processing time, &apos;though.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;При загрузке G-кода этот параметр оценивает время разгона и торможения (если G-код не был нарезан со встроенными ускорениями).&lt;/p&gt;&lt;p&gt;Однако моделирование ускорений заметно увеличивает время обработки.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Max acceleration</source>
        <translation>Макс. ускорение</translation>
    </message>
    <message>
        <source> mm/s^2</source>
        <translation> mm/s^2</translation>
    </message>
    <message>
        <source>Corner coefficient</source>
        <translation>Коэффициент углов</translation>
    </message>
    <message>
        <source>Min speed</source>
        <translation>Мин. скорость</translation>
    </message>
    <message>
        <source> mm/s</source>
        <translation> mm/s</translation>
    </message>
    <message>
        <source>Time step</source>
        <translation>Шаг времени</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Zyvane version x.y</source>
        <translation>Zyvane версия x.y</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>In order to use the selected Rendering API, You must restart the application.</source>
        <translation>Чтобы использовать выбранный графический API, перезапустите приложение.</translation>
    </message>
    <message>
        <source>In order to use the selected Font Size, You must restart the application.</source>
        <translation>Чтобы использовать выбранный размер шрифта, перезапустите приложение.</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>Текущая версия</translation>
    </message>
    <message>
        <source>No slicer presets of version 1.14 could be read.</source>
        <translation>Не удалось прочитать ни одного профиля нарезки версии 1.14.</translation>
    </message>
    <message numerus="yes">
        <source>%n slicer preset(s) of version 1.14 imported.</source>
        <translation>
            <numerusform>Импортирован %n профиль нарезки версии 1.14.</numerusform>
            <numerusform>Импортировано %n профиля нарезки версии 1.14.</numerusform>
            <numerusform>Импортировано %n профилей нарезки версии 1.14.</numerusform>
        </translation>
    </message>
    <message>
        <source>Segment Type Colors</source>
        <translation>Цвета по типу сегмента</translation>
    </message>
    <message>
        <source>Extrusion Rate Colors</source>
        <translation>Цвета по скорости экструзии</translation>
    </message>
    <message>
        <source>Feed Rate Colors</source>
        <translation>Цвета по подаче</translation>
    </message>
    <message>
        <source>Tool Head Colors</source>
        <translation>Цвета по головке</translation>
    </message>
</context>
<context>
    <name>FrmSlicer</name>
    <message>
        <source>Slice</source>
        <translation>Нарезка</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Switch to Easy mode</source>
        <translation>Простой режим</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Профили</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Load Defaults</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Hints</source>
        <translation>Подсказки</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>Основные</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <source>Extrusion Width</source>
        <translation>Ширина экструзии</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Layer Height</source>
        <translation>Высота слоя</translation>
    </message>
    <message>
        <source>Draw Speed</source>
        <translation>Скорость печати</translation>
    </message>
    <message>
        <source> mm/s</source>
        <translation> mm/s</translation>
    </message>
    <message>
        <source>Extruder</source>
        <translation>Экструдер</translation>
    </message>
    <message>
        <source>Filament Diameter</source>
        <translation>Диаметр филамента</translation>
    </message>
    <message>
        <source>Flow Adjust</source>
        <translation>Поправка расхода</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Vertical Shell</source>
        <translation>Верт. оболочка</translation>
    </message>
    <message>
        <source>Loop Count</source>
        <translation>Число петель</translation>
    </message>
    <message numerus="yes">
        <source> loops</source>
        <translation>
            <numerusform> петля</numerusform>
            <numerusform> петли</numerusform>
            <numerusform> петель</numerusform>
        </translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Толщина</translation>
    </message>
    <message>
        <source>VS_hthick</source>
        <translation>VS_hthick</translation>
    </message>
    <message>
        <source>Lock H and V Shell Thickness</source>
        <translation>Связать толщину гор. и верт. оболочки</translation>
    </message>
    <message>
        <source>Lock or unlock vertical and horizontal shell thickness</source>
        <translation>Связать или разделить толщину вертикальной и горизонтальной оболочки</translation>
    </message>
    <message>
        <source>Vertical Shell Offset</source>
        <translation>Смещение верт. оболочки</translation>
    </message>
    <message>
        <source>Perimeter Width</source>
        <translation>Ширина периметра</translation>
    </message>
    <message>
        <source>Perimeter Speed</source>
        <translation>Скорость периметра</translation>
    </message>
    <message>
        <source>Loop Density/Width</source>
        <translation>Плотность/ширина петель</translation>
    </message>
    <message>
        <source>Loop/Infill Overlap</source>
        <translation>Перекрытие петель/заполнения</translation>
    </message>
    <message>
        <source> EW</source>
        <translation> EW</translation>
    </message>
    <message>
        <source>Path Smoothing</source>
        <translation>Сглаживание пути</translation>
    </message>
    <message>
        <source>Fix winding errors</source>
        <translation>Исправлять ошибки обхода</translation>
    </message>
    <message>
        <source>Top/Bottom Shell</source>
        <translation>Верх/низ оболочки</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Parallel lines</source>
        <translation>Параллельные линии</translation>
    </message>
    <message>
        <source>Concentric</source>
        <translation>Концентрический</translation>
    </message>
    <message>
        <source>Top/Bottom Layers</source>
        <translation>Верхние/нижние слои</translation>
    </message>
    <message>
        <source>Number of Top shell layers</source>
        <translation>Число верхних слоёв оболочки</translation>
    </message>
    <message>
        <source>Number of bottom shell layers</source>
        <translation>Число нижних слоёв оболочки</translation>
    </message>
    <message>
        <source>Lock or unlock top and bottom shell layer count values</source>
        <translation>Связать или разделить число верхних и нижних слоёв оболочки</translation>
    </message>
    <message>
        <source>HShell thickness</source>
        <translation>Толщина гор. оболочки</translation>
    </message>
    <message>
        <source>Density/Width</source>
        <translation>Плотность/ширина</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>Min.Line Length</source>
        <translation>Мин. длина линии</translation>
    </message>
    <message>
        <source>ZigZag Optimization</source>
        <translation>Оптимизация зигзага</translation>
    </message>
    <message>
        <source>Angle/Increment</source>
        <translation>Угол/шаг</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Enable Micro-Travels</source>
        <translation>Микро-перемещения</translation>
    </message>
    <message>
        <source>Infill</source>
        <translation>Заполнение</translation>
    </message>
    <message>
        <source>Square grid</source>
        <translation>Квадратная сетка</translation>
    </message>
    <message>
        <source>Triangle grid</source>
        <translation>Треугольная сетка</translation>
    </message>
    <message>
        <source>45 degree</source>
        <translation>45 градусов</translation>
    </message>
    <message>
        <source>36 degree</source>
        <translation>36 градусов</translation>
    </message>
    <message>
        <source>30 degree</source>
        <translation>30 градусов</translation>
    </message>
    <message>
        <source>Vase Mode</source>
        <translation>Режим вазы</translation>
    </message>
    <message>
        <source>Spiralize</source>
        <translation>Спираль</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Дополнительно</translation>
    </message>
    <message>
        <source>Islands</source>
        <translation>Острова</translation>
    </message>
    <message>
        <source>Perimeter Gap</source>
        <translation>Зазор периметра</translation>
    </message>
    <message>
        <source>LeadIn/Out Length</source>
        <translation>Длина входа/выхода</translation>
    </message>
    <message>
        <source>LeadIn/Out Angle</source>
        <translation>Угол входа/выхода</translation>
    </message>
    <message>
        <source>Enable LeadOut Wipe</source>
        <translation>Очистка на выходе</translation>
    </message>
    <message>
        <source>Entry Direction</source>
        <translation>Направление входа</translation>
    </message>
    <message>
        <source>Don&apos;t care</source>
        <translation>Не важно</translation>
    </message>
    <message>
        <source>Random position</source>
        <translation>Случайное место</translation>
    </message>
    <message>
        <source>North</source>
        <translation>Север</translation>
    </message>
    <message>
        <source>South</source>
        <translation>Юг</translation>
    </message>
    <message>
        <source>East</source>
        <translation>Восток</translation>
    </message>
    <message>
        <source>West</source>
        <translation>Запад</translation>
    </message>
    <message>
        <source>Spinning</source>
        <translation>Вращение</translation>
    </message>
    <message>
        <source>Entry Direction Weights</source>
        <translation>Веса направления входа</translation>
    </message>
    <message>
        <source>Facing Towards Entry Dir.</source>
        <translation>К направлению входа</translation>
    </message>
    <message>
        <source>Proper Corner Angle</source>
        <translation>Подходящий угол</translation>
    </message>
    <message>
        <source>Near to Previous Point</source>
        <translation>Ближе к прошлой точке</translation>
    </message>
    <message>
        <source>Drawing Order</source>
        <translation>Порядок печати</translation>
    </message>
    <message>
        <source>Warmup Fill</source>
        <translation>Прогревочное заполнение</translation>
    </message>
    <message>
        <source>Alternating Loop Direction</source>
        <translation>Чередовать направление петель</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Поддержки</translation>
    </message>
    <message>
        <source>Support Width</source>
        <translation>Ширина поддержек</translation>
    </message>
    <message>
        <source>Soft Support Width</source>
        <translation>Ширина мягких поддержек</translation>
    </message>
    <message>
        <source>Speed Multiply</source>
        <translation>Множитель скорости</translation>
    </message>
    <message>
        <source>Speeds</source>
        <translation>Скорости</translation>
    </message>
    <message>
        <source>Travel Speed</source>
        <translation>Холостой ход</translation>
    </message>
    <message>
        <source>Vertical Speed</source>
        <translation>Вертикальная скорость</translation>
    </message>
    <message>
        <source>Retract/Prime Speed</source>
        <translation>Откат/подача</translation>
    </message>
    <message>
        <source>Minimum Island Time</source>
        <translation>Мин. время острова</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Minimum Layer Time</source>
        <translation>Мин. время слоя</translation>
    </message>
    <message>
        <source>Minimum Draw Speed</source>
        <translation>Мин. скорость печати</translation>
    </message>
    <message>
        <source>Far Travel</source>
        <translation>Дальний ход</translation>
    </message>
    <message>
        <source>Elevation (Z-Hop)</source>
        <translation>Подъём (Z-hop)</translation>
    </message>
    <message>
        <source>Retract Length</source>
        <translation>Длина отката</translation>
    </message>
    <message>
        <source>Prime Length</source>
        <translation>Длина подачи</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Порог</translation>
    </message>
    <message>
        <source>Crossing Perimeters</source>
        <translation>Пересечение периметров</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Никогда</translation>
    </message>
    <message>
        <source>Use Threshold</source>
        <translation>По порогу</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Всегда</translation>
    </message>
    <message>
        <source>Avoiding Crossing</source>
        <translation>Избегать пересечений</translation>
    </message>
    <message>
        <source>Connecting Different Types</source>
        <translation>Связь разных типов</translation>
    </message>
    <message>
        <source>Connecting Same Types</source>
        <translation>Связь одинаковых типов</translation>
    </message>
    <message>
        <source>Avoid Crossing Perimeters</source>
        <translation>Не пересекать периметры</translation>
    </message>
    <message>
        <source>Island Hopping</source>
        <translation>Переход между островами</translation>
    </message>
    <message>
        <source>Straight</source>
        <translation>Прямо</translation>
    </message>
    <message>
        <source>Shortest</source>
        <translation>Кратчайший</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Сбалансированный</translation>
    </message>
    <message>
        <source>Evasion Threshold</source>
        <translation>Порог обхода</translation>
    </message>
    <message>
        <source>Foundation</source>
        <translation>Основание</translation>
    </message>
    <message>
        <source>First layer</source>
        <translation>Первый слой</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Extr. Adj.</source>
        <translation>Попр. экстр.</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Температура</translation>
    </message>
    <message>
        <source>Z Adjust</source>
        <translation>Поправка Z</translation>
    </message>
    <message>
        <source>Skirt</source>
        <translation>Юбка</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Смещение</translation>
    </message>
    <message>
        <source>Min. Length</source>
        <translation>Мин. длина</translation>
    </message>
    <message>
        <source>Min. Count</source>
        <translation>Мин. число</translation>
    </message>
    <message>
        <source>Brim</source>
        <translation>Кайма</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>Подложка</translation>
    </message>
    <message>
        <source>Load PLA Config</source>
        <translation>Загрузить настройки PLA</translation>
    </message>
    <message>
        <source>Load ABS PerfBoard Config</source>
        <translation>Загрузить настройки ABS PerfBoard</translation>
    </message>
    <message>
        <source>Raise 1st Object Layer</source>
        <translation>Поднять 1-й слой объекта</translation>
    </message>
    <message>
        <source>Only Under Support</source>
        <translation>Только под поддержками</translation>
    </message>
    <message>
        <source>Insert before</source>
        <translation>Вставить перед</translation>
    </message>
    <message>
        <source>Insert after</source>
        <translation>Вставить после</translation>
    </message>
    <message>
        <source>Load Example Table</source>
        <translation>Загрузить пример таблицы</translation>
    </message>
    <message>
        <source>Fan Speed</source>
        <translation>Скорость вентилятора</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Disable Fan on First </source>
        <translation>Не обдувать первые </translation>
    </message>
    <message numerus="yes">
        <source> layers</source>
        <translation>
            <numerusform> слой</numerusform>
            <numerusform> слоя</numerusform>
            <numerusform> слоёв</numerusform>
        </translation>
    </message>
    <message>
        <source>Fan 2 Speed</source>
        <translation>Скорость вентилятора 2</translation>
    </message>
    <message>
        <source>Heating</source>
        <translation>Нагрев</translation>
    </message>
    <message>
        <source>Bed Temperature</source>
        <translation>Температура стола</translation>
    </message>
    <message>
        <source> °C</source>
        <translation> °C</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Ждать</translation>
    </message>
    <message>
        <source>Head Temperature</source>
        <translation>Температура головки</translation>
    </message>
    <message>
        <source>Head 2 Temperature</source>
        <translation>Температура головки 2</translation>
    </message>
    <message>
        <source>Head 1 Standby</source>
        <translation>Ожидание головки 1</translation>
    </message>
    <message>
        <source>Head 2 Standby</source>
        <translation>Ожидание головки 2</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Порядок</translation>
    </message>
    <message>
        <source>Bed first</source>
        <translation>Сначала стол</translation>
    </message>
    <message>
        <source>Head first</source>
        <translation>Сначала головка</translation>
    </message>
    <message>
        <source>Heat up Simultaneously</source>
        <translation>Греть одновременно</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Should the heating remains on after the printing is finished&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Оставлять ли нагрев включённым после окончания печати&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Leave the Heat on</source>
        <translation>Не выключать нагрев</translation>
    </message>
    <message>
        <source>GCode</source>
        <translation>G-код</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>Footer</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>LayerScript</source>
        <translation>Скрипт слоя</translation>
    </message>
    <message>
        <source>GCode options</source>
        <translation>Параметры G-кода</translation>
    </message>
    <message>
        <source>Use G1 for Travels (Instead of G0)</source>
        <translation>G1 для холостых ходов (вместо G0)</translation>
    </message>
    <message>
        <source>Display Progress% (M73)</source>
        <translation>Показывать прогресс % (M73)</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Дополнения</translation>
    </message>
    <message>
        <source>Startup Extrude</source>
        <translation>Стартовая экструзия</translation>
    </message>
    <message>
        <source>GCode Postprocessing</source>
        <translation>Постобработка G-кода</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>Ускорение</translation>
    </message>
    <message>
        <source>Max Acceleration</source>
        <translation>Макс. ускорение</translation>
    </message>
    <message>
        <source> mm/s^2</source>
        <translation> mm/s^2</translation>
    </message>
    <message>
        <source>Corner Coefficient</source>
        <translation>Коэффициент углов</translation>
    </message>
    <message>
        <source>Min Speed</source>
        <translation>Мин. скорость</translation>
    </message>
    <message>
        <source>Time Step</source>
        <translation>Шаг времени</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Disable Orvex&apos;s Acceleration</source>
        <translation>Откл. ускорения Orvex</translation>
    </message>
    <message>
        <source>Dual Extruder</source>
        <translation>Два экструдера</translation>
    </message>
    <message>
        <source>Head Change</source>
        <translation>Смена головки</translation>
    </message>
    <message>
        <source>Head Change Strategy</source>
        <translation>Стратегия смены</translation>
    </message>
    <message>
        <source>Head 1 ➜ Head 2</source>
        <translation>Головка 1 ➜ Головка 2</translation>
    </message>
    <message>
        <source>Head 2 ➜ Head 1</source>
        <translation>Головка 2 ➜ Головка 1</translation>
    </message>
    <message>
        <source>Minimize Changes</source>
        <translation>Меньше смен</translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation>Подъём</translation>
    </message>
    <message>
        <source>Exit Retract</source>
        <translation>Откат при выходе</translation>
    </message>
    <message>
        <source>Enter Retract</source>
        <translation>Откат при входе</translation>
    </message>
    <message>
        <source>Enter Prime</source>
        <translation>Подача при входе</translation>
    </message>
    <message>
        <source>Use Wiper Strip</source>
        <translation>Очистительная полоса</translation>
    </message>
    <message>
        <source>Use Orvex&apos;s advanced head change</source>
        <translation>Расширенная смена Orvex</translation>
    </message>
    <message>
        <source>Head Preparation</source>
        <translation>Подготовка головки</translation>
    </message>
    <message>
        <source>Prechange Extrusion</source>
        <translation>Экструзия перед сменой</translation>
    </message>
    <message>
        <source>Skirt Head</source>
        <translation>Головка юбки</translation>
    </message>
    <message>
        <source>Head 1</source>
        <translation>Головка 1</translation>
    </message>
    <message>
        <source>Head 2</source>
        <translation>Головка 2</translation>
    </message>
    <message>
        <source>Brim Head</source>
        <translation>Головка каймы</translation>
    </message>
    <message>
        <source>Raft Head</source>
        <translation>Головка подложки</translation>
    </message>
    <message>
        <source>Support Mode</source>
        <translation>Режим поддержек</translation>
    </message>
    <message>
        <source>Support Head</source>
        <translation>Головка поддержек</translation>
    </message>
    <message>
        <source>Support Strategy</source>
        <translation>Стратегия поддержек</translation>
    </message>
    <message>
        <source>Touch Only</source>
        <translation>Только касание</translation>
    </message>
    <message>
        <source>Full Support</source>
        <translation>Полные поддержки</translation>
    </message>
    <message>
        <source>Prime Pillar</source>
        <translation>Башня подачи</translation>
    </message>
    <message>
        <source>Structure</source>
        <translation>Структура</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Cylinder</source>
        <translation>Цилиндр</translation>
    </message>
    <message>
        <source>Cuboid</source>
        <translation>Параллелепипед</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Обработка</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Заполнение</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Сплошной</translation>
    </message>
    <message>
        <source>Hollow</source>
        <translation>Полый</translation>
    </message>
    <message>
        <source>Solid Layers</source>
        <translation>Сплошные слои</translation>
    </message>
    <message>
        <source>Minimum Prime</source>
        <translation>Мин. подача</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Управление</translation>
    </message>
    <message>
        <source>Max No. of Cores</source>
        <translation>Макс. число ядер</translation>
    </message>
    <message>
        <source>Thread Priority</source>
        <translation>Приоритет потоков ЦП</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Высокий</translation>
    </message>
    <message>
        <source>Slice!</source>
        <translation>Нарезать!</translation>
    </message>
    <message>
        <source>Head 1 Temperature</source>
        <translation>Температура головки 1</translation>
    </message>
    <message>
        <source>Enable Fan 1 Speed</source>
        <translation>Вентилятор 1 вкл.</translation>
    </message>
    <message>
        <source>No hint available. (Most control elements have hints, just click on them!)</source>
        <translation>Подсказки нет. (У большинства элементов управления есть подсказки, просто щёлкните по ним!)</translation>
    </message>
    <message>
        <source>An internal error happened, the selected preset cannot be loaded!</source>
        <translation>Внутренняя ошибка, выбранный профиль не может быть загружен!</translation>
    </message>
    <message>
        <source>Do you want to delete the preset &quot;%1&quot;?</source>
        <translation>Удалить профиль «%1»?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Store Preset</source>
        <translation>Сохранить профиль</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>This preset name is reserved or contains invalid characters!</source>
        <translation>Это имя профиля зарезервировано или содержит недопустимые символы!</translation>
    </message>
    <message>
        <source>There is already a preset using this name.
Do you want to overwrite it?</source>
        <translation>Профиль с таким именем уже есть.
Перезаписать его?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Перезаписать</translation>
    </message>
    <message>
        <source>Auto Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Your preset has been modified. Would you like to store your changes?</source>
        <translation>Профиль изменён. Сохранить изменения?</translation>
    </message>
    <message>
        <source>Store As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Не сохранять</translation>
    </message>
    <message>
        <source>Loop Count</source>
        <comment>perimeters of the wall</comment>
        <translation>Число периметров</translation>
    </message>
    <message numerus="yes">
        <source> loops</source>
        <comment>perimeters of the wall</comment>
        <translation>
            <numerusform> периметр</numerusform>
            <numerusform> периметра</numerusform>
            <numerusform> периметров</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n loops</source>
        <translation>
            <numerusform>%n петля</numerusform>
            <numerusform>%n петли</numerusform>
            <numerusform>%n петель</numerusform>
        </translation>
    </message>
    <message>
        <source>The preset could not be written to &quot;%1&quot;: %2</source>
        <translation>Не удалось записать профиль в «%1»: %2</translation>
    </message>
</context>
<context>
    <name>FrmSlicerSimple</name>
    <message>
        <source>Slice</source>
        <translation>Нарезка</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Switch to Expert mode</source>
        <translation>Режим эксперта</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Print quality</source>
        <translation>Качество печати</translation>
    </message>
    <message>
        <source>Ultra</source>
        <translation>Ультра</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Высокий</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Средний</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Материал</translation>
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
        <translation>Материал головки 2</translation>
    </message>
    <message>
        <source>Automatically generate support</source>
        <translation>Создавать поддержки автоматически</translation>
    </message>
    <message>
        <source>Add raft</source>
        <translation>Добавить подложку</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Управление</translation>
    </message>
    <message>
        <source>Slice!</source>
        <translation>Нарезать!</translation>
    </message>
</context>
<context>
    <name>FrmUpdater</name>
    <message>
        <source>Zyvane updater</source>
        <translation>Обновление Zyvane</translation>
    </message>
    <message>
        <source>A new version of Zyvane is ready for download</source>
        <translation>Новая версия Zyvane готова к загрузке</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Unable to get version information from the server.</source>
        <translation>Не удалось получить сведения о версии с сервера.</translation>
    </message>
    <message>
        <source>The local version is up to date.</source>
        <translation>Локальная версия актуальна.</translation>
    </message>
</context>
<context>
    <name>GCodeDrawer</name>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Finish:</source>
        <translation>Конец:</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Длина</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Холостой ход</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Статистика</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Конец</translation>
    </message>
</context>
<context>
    <name>GlViewer</name>
    <message>
        <source>Drawing... %1 %</source>
        <translation>Отрисовка... %1 %</translation>
    </message>
</context>
<context>
    <name>Hint</name>
    <message>
        <source>[perims-&gt;loops] -&gt; [fills]</source>
        <translation>[периметры-&gt;петли] -&gt; [заполнения]</translation>
    </message>
    <message>
        <source>[perims] -&gt; [fills, loops]</source>
        <translation>[периметры] -&gt; [заполнения, петли]</translation>
    </message>
    <message>
        <source>[perims] -&gt; [fills, loops, holes]</source>
        <translation>[периметры] -&gt; [заполнения, петли, отверстия]</translation>
    </message>
    <message>
        <source>[fills] -&gt; [loops-&gt;perims]</source>
        <translation>[заполнения] -&gt; [петли-&gt;периметры]</translation>
    </message>
    <message>
        <source>[fills] -&gt; [perims-&gt;loops]</source>
        <translation>[заполнения] -&gt; [периметры-&gt;петли]</translation>
    </message>
    <message>
        <source>[fills, loops] -&gt; [perims]</source>
        <translation>[заполнения, петли] -&gt; [периметры]</translation>
    </message>
    <message>
        <source>[fills, loops, holes] -&gt; [perims]</source>
        <translation>[заполнения, петли, отверстия] -&gt; [периметры]</translation>
    </message>
    <message>
        <source>[loops-&gt;perims] -&gt; [fills]</source>
        <translation>[петли-&gt;периметры] -&gt; [заполнения]</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Corner Coef&lt;/h2&gt;&lt;p&gt;Accel Corner Coef: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Коэффициент углов ускорения&lt;/h2&gt;&lt;p&gt;Коэффициент углов ускорения: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Enable&lt;/h2&gt;&lt;p&gt;Accel Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Включить ускорение&lt;/h2&gt;&lt;p&gt;Включить ускорение: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Maximum Acceleration&lt;/h2&gt;&lt;p&gt;Acceleration: the highest acceleration in mm/s² the printer is asked for. Lower values print smoother corners and take longer.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Максимальное ускорение&lt;/h2&gt;&lt;p&gt;Ускорение: наибольшее ускорение в mm/s², которое задаётся принтеру. Меньшие значения дают более аккуратные углы, но печать идёт дольше.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Min Speed&lt;/h2&gt;&lt;p&gt;Accel Min Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Мин. скорость ускорения&lt;/h2&gt;&lt;p&gt;Мин. скорость ускорения: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Accel Time Step&lt;/h2&gt;&lt;p&gt;Accel Time Step: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Шаг времени ускорения&lt;/h2&gt;&lt;p&gt;Шаг времени ускорения: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Alternating Loop Dir&lt;/h2&gt;&lt;p&gt;Alternating Loop Dir: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Чередование направления петель&lt;/h2&gt;&lt;p&gt;Чередование направления петель: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Avoid Crossing Perimeters&lt;/h2&gt;&lt;p&gt;Avoid Crossing Perimeters: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Не пересекать периметры&lt;/h2&gt;&lt;p&gt;Не пересекать периметры: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Avoid Threshold&lt;/h2&gt;&lt;p&gt;Avoid Threshold: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Порог обхода&lt;/h2&gt;&lt;p&gt;Порог обхода: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Avoid Threshold Enabled&lt;/h2&gt;&lt;p&gt;Avoid Threshold Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Порог обхода включён&lt;/h2&gt;&lt;p&gt;Порог обхода включён: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Bed Temp&lt;/h2&gt;&lt;p&gt;Bed Temp: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Температура стола&lt;/h2&gt;&lt;p&gt;Температура стола: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Bed Temp Enabled&lt;/h2&gt;&lt;p&gt;Bed Temp Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Нагрев стола включён&lt;/h2&gt;&lt;p&gt;Нагрев стола включён: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Bed Temp Wait&lt;/h2&gt;&lt;p&gt;Bed Temp Wait: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ждать нагрева стола&lt;/h2&gt;&lt;p&gt;Ждать нагрева стола: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Count&lt;/h2&gt;&lt;p&gt;Brim Count: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Число линий каймы&lt;/h2&gt;&lt;p&gt;Число линий каймы: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Enable&lt;/h2&gt;&lt;p&gt;Brim Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Включить кайму&lt;/h2&gt;&lt;p&gt;Включить кайму: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Head&lt;/h2&gt;&lt;p&gt;Brim Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Головка каймы&lt;/h2&gt;&lt;p&gt;Головка каймы: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Brim Size&lt;/h2&gt;&lt;p&gt;Brim Size: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Размер каймы&lt;/h2&gt;&lt;p&gt;Размер каймы: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Code Footer&lt;/h2&gt;&lt;p&gt;Code Footer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Конечный код&lt;/h2&gt;&lt;p&gt;Конечный код: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Code Header&lt;/h2&gt;&lt;p&gt;Code Header: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Начальный код&lt;/h2&gt;&lt;p&gt;Начальный код: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Print Speed&lt;/h2&gt;&lt;p&gt;Print Speed: the base speed of extruding moves, in mm/s; each kind of path has its own multiplier.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Скорость печати&lt;/h2&gt;&lt;p&gt;Скорость печати: базовая скорость движений с экструзией в mm/s; у каждого вида пути свой множитель.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Change&lt;/h2&gt;&lt;p&gt;Dual Head Change: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Смена головки (две головки)&lt;/h2&gt;&lt;p&gt;Смена головки (две головки): меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Support&lt;/h2&gt;&lt;p&gt;Dual Head Support: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Поддержки (две головки)&lt;/h2&gt;&lt;p&gt;Поддержки (две головки): меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Support Head&lt;/h2&gt;&lt;p&gt;Dual Head Support Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Головка поддержки (две головки)&lt;/h2&gt;&lt;p&gt;Головка поддержки (две головки): меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dual Head Support Strategy&lt;/h2&gt;&lt;p&gt;Dual Head Support Strategy: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Стратегия поддержки (две головки)&lt;/h2&gt;&lt;p&gt;Стратегия поддержки (две головки): меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Extruder Speed Mult&lt;/h2&gt;&lt;p&gt;Extruder Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Множитель экструдера&lt;/h2&gt;&lt;p&gt;Множитель экструдера: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Extrusion Width&lt;/h2&gt;&lt;p&gt;Extrusion Width: the width of one printed line, as a multiple of the nozzle diameter.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ширина экструзии&lt;/h2&gt;&lt;p&gt;Ширина экструзии: ширина одной напечатанной линии, кратная диаметру сопла.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan2 Disable On First N Layer&lt;/h2&gt;&lt;p&gt;Fan2 Disable On First N Layer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Вентилятор 2 выкл. на первых N слоях&lt;/h2&gt;&lt;p&gt;Вентилятор 2 выкл. на первых N слоях: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan2 Enable&lt;/h2&gt;&lt;p&gt;Fan2 Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Включить вентилятор 2&lt;/h2&gt;&lt;p&gt;Включить вентилятор 2: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan2 Speed Percent&lt;/h2&gt;&lt;p&gt;Fan2 Speed Percent: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Скорость вентилятора 2 в %&lt;/h2&gt;&lt;p&gt;Скорость вентилятора 2 в %: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan Disable On First N Layer&lt;/h2&gt;&lt;p&gt;Fan Disable On First N Layer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Вентилятор выкл. на первых N слоях&lt;/h2&gt;&lt;p&gt;Вентилятор выкл. на первых N слоях: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan Enable&lt;/h2&gt;&lt;p&gt;Fan Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Включить вентилятор&lt;/h2&gt;&lt;p&gt;Включить вентилятор: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fan Speed Percent&lt;/h2&gt;&lt;p&gt;Fan Speed Percent: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Скорость вентилятора в %&lt;/h2&gt;&lt;p&gt;Скорость вентилятора в %: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Avoiding&lt;/h2&gt;&lt;p&gt;Far Condition Avoiding: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Дальний ход: избегать пересечений&lt;/h2&gt;&lt;p&gt;Дальний ход: избегать пересечений: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Crossing&lt;/h2&gt;&lt;p&gt;Far Condition Crossing: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Дальний ход: пересечение периметров&lt;/h2&gt;&lt;p&gt;Дальний ход: пересечение периметров: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Diff Types&lt;/h2&gt;&lt;p&gt;Far Condition Diff Types: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Дальний ход: разные типы&lt;/h2&gt;&lt;p&gt;Дальний ход: разные типы: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Condition Same Types&lt;/h2&gt;&lt;p&gt;Far Condition Same Types: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Дальний ход: одинаковые типы&lt;/h2&gt;&lt;p&gt;Дальний ход: одинаковые типы: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Far Travel&lt;/h2&gt;&lt;p&gt;Far Travel: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Дальний ход&lt;/h2&gt;&lt;p&gt;Дальний ход: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Filament Diameter&lt;/h2&gt;&lt;p&gt;Filament Diameter: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Диаметр филамента&lt;/h2&gt;&lt;p&gt;Диаметр филамента: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Draw Speed&lt;/h2&gt;&lt;p&gt;First Layer Draw Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Скорость печати первого слоя&lt;/h2&gt;&lt;p&gt;Скорость печати первого слоя: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Extruder Speed Mult&lt;/h2&gt;&lt;p&gt;First Layer Extruder Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Множитель экструдера первого слоя&lt;/h2&gt;&lt;p&gt;Множитель экструдера первого слоя: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Height&lt;/h2&gt;&lt;p&gt;First Layer Height: a thicker first layer sticks better to an uneven bed.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Высота первого слоя&lt;/h2&gt;&lt;p&gt;Высота первого слоя: более толстый первый слой лучше держится на неровном столе.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Temperature&lt;/h2&gt;&lt;p&gt;First Layer Temperature: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Температура первого слоя&lt;/h2&gt;&lt;p&gt;Температура первого слоя: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;First Layer Travel Speed&lt;/h2&gt;&lt;p&gt;First Layer Travel Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Скорость холостых ходов первого слоя&lt;/h2&gt;&lt;p&gt;Скорость холостых ходов первого слоя: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Fix Winding Errors&lt;/h2&gt;&lt;p&gt;Fix Winding Errors: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Исправлять ошибки обхода&lt;/h2&gt;&lt;p&gt;Исправлять ошибки обхода: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;G Code Footer&lt;/h2&gt;&lt;p&gt;G Code Footer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Конечный G-код&lt;/h2&gt;&lt;p&gt;Конечный G-код: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;G Code Header&lt;/h2&gt;&lt;p&gt;G Code Header: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Начальный G-код&lt;/h2&gt;&lt;p&gt;Начальный G-код: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Gcode Post Processing&lt;/h2&gt;&lt;p&gt;Gcode Post Processing: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Постобработка G-кода&lt;/h2&gt;&lt;p&gt;Постобработка G-кода: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Angle&lt;/h2&gt;&lt;p&gt;H Shell Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Угол гор. оболочки&lt;/h2&gt;&lt;p&gt;Угол гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Angle Inc&lt;/h2&gt;&lt;p&gt;H Shell Angle Inc: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Шаг угла гор. оболочки&lt;/h2&gt;&lt;p&gt;Шаг угла гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Horizontal Shells&lt;/h2&gt;&lt;p&gt;Top Count: how many solid layers close the top of the object.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Горизонтальные оболочки&lt;/h2&gt;&lt;p&gt;Число сверху: сколько сплошных слоёв закрывают верх объекта.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Cnt Bottom&lt;/h2&gt;&lt;p&gt;H Shell Cnt Bottom: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Число нижних слоёв гор. оболочки&lt;/h2&gt;&lt;p&gt;Число нижних слоёв гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Density&lt;/h2&gt;&lt;p&gt;H Shell Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Плотность гор. оболочки&lt;/h2&gt;&lt;p&gt;Плотность гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Enabled&lt;/h2&gt;&lt;p&gt;H Shell Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Гор. оболочка включена&lt;/h2&gt;&lt;p&gt;Гор. оболочка включена: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Lock&lt;/h2&gt;&lt;p&gt;H Shell Lock: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Связь гор. оболочки&lt;/h2&gt;&lt;p&gt;Связь гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Micro Travels&lt;/h2&gt;&lt;p&gt;H Shell Micro Travels: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Микро-перемещения гор. оболочки&lt;/h2&gt;&lt;p&gt;Микро-перемещения гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Min Line Len&lt;/h2&gt;&lt;p&gt;H Shell Min Line Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Мин. длина линии гор. оболочки&lt;/h2&gt;&lt;p&gt;Мин. длина линии гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Speed Mult&lt;/h2&gt;&lt;p&gt;H Shell Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Множитель скорости гор. оболочки&lt;/h2&gt;&lt;p&gt;Множитель скорости гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Thickness&lt;/h2&gt;&lt;p&gt;H Shell Thickness: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Толщина гор. оболочки&lt;/h2&gt;&lt;p&gt;Толщина гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Type&lt;/h2&gt;&lt;p&gt;H Shell Type: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Тип гор. оболочки&lt;/h2&gt;&lt;p&gt;Тип гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Width&lt;/h2&gt;&lt;p&gt;H Shell Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ширина гор. оболочки&lt;/h2&gt;&lt;p&gt;Ширина гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;H Shell Zig Zag Optimization&lt;/h2&gt;&lt;p&gt;H Shell Zig Zag Optimization: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Оптимизация зигзага гор. оболочки&lt;/h2&gt;&lt;p&gt;Оптимизация зигзага гор. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Hand V Shells Lock&lt;/h2&gt;&lt;p&gt;Hand V Shells Lock: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Связь гор. и верт. оболочки&lt;/h2&gt;&lt;p&gt;Связь гор. и верт. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Has Pillar&lt;/h2&gt;&lt;p&gt;Has Pillar: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Есть башня&lt;/h2&gt;&lt;p&gt;Есть башня: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head2 Temp&lt;/h2&gt;&lt;p&gt;Head2 Temp: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Температура головки 2&lt;/h2&gt;&lt;p&gt;Температура головки 2: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head2 Temp Enabled&lt;/h2&gt;&lt;p&gt;Head2 Temp Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Нагрев головки 2 включён&lt;/h2&gt;&lt;p&gt;Нагрев головки 2 включён: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head2 Temp Wait&lt;/h2&gt;&lt;p&gt;Head2 Temp Wait: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ждать нагрева головки 2&lt;/h2&gt;&lt;p&gt;Ждать нагрева головки 2: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Enter Prime&lt;/h2&gt;&lt;p&gt;Head Change Enter Prime: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Подача при входе&lt;/h2&gt;&lt;p&gt;Подача при входе: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Enter Retract&lt;/h2&gt;&lt;p&gt;Head Change Enter Retract: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Откат при входе&lt;/h2&gt;&lt;p&gt;Откат при входе: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Height&lt;/h2&gt;&lt;p&gt;Head Change Height: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Высота смены головки&lt;/h2&gt;&lt;p&gt;Высота смены головки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Retract&lt;/h2&gt;&lt;p&gt;Head Change Retract: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Откат при смене головки&lt;/h2&gt;&lt;p&gt;Откат при смене головки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Change Strategy&lt;/h2&gt;&lt;p&gt;Head Change Strategy: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Стратегия смены головки&lt;/h2&gt;&lt;p&gt;Стратегия смены головки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Preparation Enabled&lt;/h2&gt;&lt;p&gt;Head Preparation Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Подготовка головки включена&lt;/h2&gt;&lt;p&gt;Подготовка головки включена: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Preparation Extrusion&lt;/h2&gt;&lt;p&gt;Head Preparation Extrusion: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Экструзия подготовки головки&lt;/h2&gt;&lt;p&gt;Экструзия подготовки головки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Temp&lt;/h2&gt;&lt;p&gt;Head Temp: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Температура головки&lt;/h2&gt;&lt;p&gt;Температура головки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Temp Enabled&lt;/h2&gt;&lt;p&gt;Head Temp Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Нагрев головки включён&lt;/h2&gt;&lt;p&gt;Нагрев головки включён: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Head Temp Wait&lt;/h2&gt;&lt;p&gt;Head Temp Wait: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ждать нагрева головки&lt;/h2&gt;&lt;p&gt;Ждать нагрева головки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Heat Up Simultaneously&lt;/h2&gt;&lt;p&gt;Heat Up Simultaneously: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Греть одновременно&lt;/h2&gt;&lt;p&gt;Греть одновременно: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Heating Order&lt;/h2&gt;&lt;p&gt;Heating Order: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Порядок нагрева&lt;/h2&gt;&lt;p&gt;Порядок нагрева: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Angle&lt;/h2&gt;&lt;p&gt;Infill Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Угол заполнения&lt;/h2&gt;&lt;p&gt;Угол заполнения: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Angle Inc&lt;/h2&gt;&lt;p&gt;Infill Angle Inc: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Шаг угла заполнения&lt;/h2&gt;&lt;p&gt;Шаг угла заполнения: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Density&lt;/h2&gt;&lt;p&gt;Infill Density: how much of the inside is filled; 1 is solid.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Плотность заполнения&lt;/h2&gt;&lt;p&gt;Плотность заполнения: какая часть внутреннего объёма заполнена; 1 означает сплошное.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Enabled&lt;/h2&gt;&lt;p&gt;Infill Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Заполнение включено&lt;/h2&gt;&lt;p&gt;Заполнение включено: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Speed Mult&lt;/h2&gt;&lt;p&gt;Infill Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Множитель скорости заполнения&lt;/h2&gt;&lt;p&gt;Множитель скорости заполнения: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Thickness&lt;/h2&gt;&lt;p&gt;Infill Thickness: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Толщина заполнения&lt;/h2&gt;&lt;p&gt;Толщина заполнения: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Type&lt;/h2&gt;&lt;p&gt;Infill Type: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Тип заполнения&lt;/h2&gt;&lt;p&gt;Тип заполнения: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Infill Width&lt;/h2&gt;&lt;p&gt;Infill Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ширина заполнения&lt;/h2&gt;&lt;p&gt;Ширина заполнения: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Inner Hair&lt;/h2&gt;&lt;p&gt;Inner Hair: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Внутренний волос&lt;/h2&gt;&lt;p&gt;Внутренний волос: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Inner Loop Density&lt;/h2&gt;&lt;p&gt;Inner Loop Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Плотность внутренних петель&lt;/h2&gt;&lt;p&gt;Плотность внутренних петель: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Inner Loop Width&lt;/h2&gt;&lt;p&gt;Inner Loop Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ширина внутренних петель&lt;/h2&gt;&lt;p&gt;Ширина внутренних петель: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Island Hopping&lt;/h2&gt;&lt;p&gt;Island Hopping: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Переход между островами&lt;/h2&gt;&lt;p&gt;Переход между островами: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Island Start Pos&lt;/h2&gt;&lt;p&gt;Island Start Pos: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Начальная точка острова&lt;/h2&gt;&lt;p&gt;Начальная точка острова: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Layer Height&lt;/h2&gt;&lt;p&gt;Layer Height: the thickness of every layer above the first, in mm. Thinner layers give finer surfaces and take longer to print.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Высота слоя&lt;/h2&gt;&lt;p&gt;Высота слоя: толщина каждого слоя выше первого, в mm. Более тонкие слои дают более гладкую поверхность, но печать идёт дольше.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead In Len&lt;/h2&gt;&lt;p&gt;Lead In Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Длина входа&lt;/h2&gt;&lt;p&gt;Длина входа: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead In Out Angle&lt;/h2&gt;&lt;p&gt;Lead In Out Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Угол входа/выхода&lt;/h2&gt;&lt;p&gt;Угол входа/выхода: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead Out Len&lt;/h2&gt;&lt;p&gt;Lead Out Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Длина выхода&lt;/h2&gt;&lt;p&gt;Длина выхода: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Lead Out Wipe&lt;/h2&gt;&lt;p&gt;Lead Out Wipe: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Очистка на выходе&lt;/h2&gt;&lt;p&gt;Очистка на выходе: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Leave The Heat On&lt;/h2&gt;&lt;p&gt;Leave The Heat On: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Не выключать нагрев&lt;/h2&gt;&lt;p&gt;Не выключать нагрев: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Loop Infill Overlap&lt;/h2&gt;&lt;p&gt;Loop Infill Overlap: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Перекрытие петель/заполнения&lt;/h2&gt;&lt;p&gt;Перекрытие петель/заполнения: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Min Island Time&lt;/h2&gt;&lt;p&gt;Min Island Time: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Мин. время острова&lt;/h2&gt;&lt;p&gt;Мин. время острова: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Min Layer Speed&lt;/h2&gt;&lt;p&gt;Min Layer Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Мин. скорость слоя&lt;/h2&gt;&lt;p&gt;Мин. скорость слоя: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Min Layer Time&lt;/h2&gt;&lt;p&gt;Min Layer Time: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Мин. время слоя&lt;/h2&gt;&lt;p&gt;Мин. время слоя: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Outer Hair&lt;/h2&gt;&lt;p&gt;Outer Hair: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Внешний волос&lt;/h2&gt;&lt;p&gt;Внешний волос: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Path Smoothing&lt;/h2&gt;&lt;p&gt;Path Smoothing: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Сглаживание пути&lt;/h2&gt;&lt;p&gt;Сглаживание пути: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Perimeter Gap&lt;/h2&gt;&lt;p&gt;Perimeter Gap: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Зазор периметра&lt;/h2&gt;&lt;p&gt;Зазор периметра: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Perimeter Speed Mult&lt;/h2&gt;&lt;p&gt;Perimeter Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Множитель скорости периметра&lt;/h2&gt;&lt;p&gt;Множитель скорости периметра: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Perimeter Width&lt;/h2&gt;&lt;p&gt;Perimeter Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ширина периметра&lt;/h2&gt;&lt;p&gt;Ширина периметра: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Density&lt;/h2&gt;&lt;p&gt;Pillar Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Плотность башни&lt;/h2&gt;&lt;p&gt;Плотность башни: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Draw Mult&lt;/h2&gt;&lt;p&gt;Pillar Draw Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Множитель печати башни&lt;/h2&gt;&lt;p&gt;Множитель печати башни: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Extrusion Mult&lt;/h2&gt;&lt;p&gt;Pillar Extrusion Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Множитель экструзии башни&lt;/h2&gt;&lt;p&gt;Множитель экструзии башни: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Filament Length&lt;/h2&gt;&lt;p&gt;Pillar Filament Length: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Длина филамента башни&lt;/h2&gt;&lt;p&gt;Длина филамента башни: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Fill&lt;/h2&gt;&lt;p&gt;Pillar Fill: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Заполнение башни&lt;/h2&gt;&lt;p&gt;Заполнение башни: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Shape&lt;/h2&gt;&lt;p&gt;Pillar Shape: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Форма башни&lt;/h2&gt;&lt;p&gt;Форма башни: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Size&lt;/h2&gt;&lt;p&gt;Pillar Size: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Размер башни&lt;/h2&gt;&lt;p&gt;Размер башни: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pillar Solid Layers&lt;/h2&gt;&lt;p&gt;Pillar Solid Layers: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Сплошные слои башни&lt;/h2&gt;&lt;p&gt;Сплошные слои башни: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Print Order&lt;/h2&gt;&lt;p&gt;Print Order: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Порядок печати&lt;/h2&gt;&lt;p&gt;Порядок печати: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Config&lt;/h2&gt;&lt;p&gt;Raft Config: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Настройка подложки&lt;/h2&gt;&lt;p&gt;Настройка подложки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft&lt;/h2&gt;&lt;p&gt;Raft: a grid of layers under the object that lifts it off the bed and is removed after printing.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Подложка&lt;/h2&gt;&lt;p&gt;Подложка: решётка из слоёв под объектом, которая отделяет его от стола и удаляется после печати.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Head&lt;/h2&gt;&lt;p&gt;Raft Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Головка подложки&lt;/h2&gt;&lt;p&gt;Головка подложки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Offset&lt;/h2&gt;&lt;p&gt;Raft Offset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Смещение подложки&lt;/h2&gt;&lt;p&gt;Смещение подложки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Only Under Support&lt;/h2&gt;&lt;p&gt;Raft Only Under Support: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Подложка только под поддержками&lt;/h2&gt;&lt;p&gt;Подложка только под поддержками: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raft Preset&lt;/h2&gt;&lt;p&gt;Raft Preset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Профиль подложки&lt;/h2&gt;&lt;p&gt;Профиль подложки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Raise First Object Layer&lt;/h2&gt;&lt;p&gt;Raise First Object Layer: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Поднять 1-й слой объекта&lt;/h2&gt;&lt;p&gt;Поднять 1-й слой объекта: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Repair Corners&lt;/h2&gt;&lt;p&gt;Repair Corners: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Исправлять углы&lt;/h2&gt;&lt;p&gt;Исправлять углы: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Retract Speed&lt;/h2&gt;&lt;p&gt;Retract Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Скорость отката&lt;/h2&gt;&lt;p&gt;Скорость отката: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt&lt;/h2&gt;&lt;p&gt;Skirt: a few loops around the objects on the first layer prime the nozzle before the print starts.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Юбка&lt;/h2&gt;&lt;p&gt;Юбка: несколько петель вокруг объектов на первом слое заправляют сопло перед началом печати.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Head&lt;/h2&gt;&lt;p&gt;Skirt Head: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Головка юбки&lt;/h2&gt;&lt;p&gt;Головка юбки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Min Count&lt;/h2&gt;&lt;p&gt;Skirt Min Count: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Мин. число линий юбки&lt;/h2&gt;&lt;p&gt;Мин. число линий юбки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Min Length&lt;/h2&gt;&lt;p&gt;Skirt Min Length: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Мин. длина юбки&lt;/h2&gt;&lt;p&gt;Мин. длина юбки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Skirt Offset&lt;/h2&gt;&lt;p&gt;Skirt Offset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Отступ юбки&lt;/h2&gt;&lt;p&gt;Отступ юбки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Soft Support Width&lt;/h2&gt;&lt;p&gt;Soft Support Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ширина мягкой поддержки&lt;/h2&gt;&lt;p&gt;Ширина мягкой поддержки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Spiralize&lt;/h2&gt;&lt;p&gt;Spiralize: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Спираль&lt;/h2&gt;&lt;p&gt;Спираль: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Startup Extrude&lt;/h2&gt;&lt;p&gt;Startup Extrude: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Стартовая экструзия&lt;/h2&gt;&lt;p&gt;Стартовая экструзия: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Angle&lt;/h2&gt;&lt;p&gt;Support Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Угол поддержки&lt;/h2&gt;&lt;p&gt;Угол поддержки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Density&lt;/h2&gt;&lt;p&gt;Support Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Плотность поддержки&lt;/h2&gt;&lt;p&gt;Плотность поддержки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Enable&lt;/h2&gt;&lt;p&gt;Support Enable: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Включить поддержки&lt;/h2&gt;&lt;p&gt;Включить поддержки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Speed Mult&lt;/h2&gt;&lt;p&gt;Support Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Множитель скорости поддержки&lt;/h2&gt;&lt;p&gt;Множитель скорости поддержки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Support Width&lt;/h2&gt;&lt;p&gt;Support Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ширина поддержки&lt;/h2&gt;&lt;p&gt;Ширина поддержки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Density&lt;/h2&gt;&lt;p&gt;Topmost Shell Density: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Плотность верхнего слоя&lt;/h2&gt;&lt;p&gt;Плотность верхнего слоя: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Enabled&lt;/h2&gt;&lt;p&gt;Topmost Shell Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Верхний слой включён&lt;/h2&gt;&lt;p&gt;Верхний слой включён: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Speed Mult&lt;/h2&gt;&lt;p&gt;Topmost Shell Speed Mult: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Множитель скорости верхнего слоя&lt;/h2&gt;&lt;p&gt;Множитель скорости верхнего слоя: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Type&lt;/h2&gt;&lt;p&gt;Topmost Shell Type: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Тип верхнего слоя&lt;/h2&gt;&lt;p&gt;Тип верхнего слоя: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Topmost Shell Width&lt;/h2&gt;&lt;p&gt;Topmost Shell Width: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ширина верхнего слоя&lt;/h2&gt;&lt;p&gt;Ширина верхнего слоя: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Height&lt;/h2&gt;&lt;p&gt;Travel Height: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Высота холостого хода&lt;/h2&gt;&lt;p&gt;Высота холостого хода: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Min Dist&lt;/h2&gt;&lt;p&gt;Travel Min Dist: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Мин. расстояние холостого хода&lt;/h2&gt;&lt;p&gt;Мин. расстояние холостого хода: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Prime&lt;/h2&gt;&lt;p&gt;Travel Prime: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Подача после холостого хода&lt;/h2&gt;&lt;p&gt;Подача после холостого хода: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Retract&lt;/h2&gt;&lt;p&gt;Travel Retract: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Откат при холостом ходе&lt;/h2&gt;&lt;p&gt;Откат при холостом ходе: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Travel Speed&lt;/h2&gt;&lt;p&gt;Travel Speed: the speed of moves that do not extrude, in mm/s.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Скорость холостого хода&lt;/h2&gt;&lt;p&gt;Скорость холостого хода: скорость движений без экструзии, в mm/s.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Use G1 For Travel&lt;/h2&gt;&lt;p&gt;Use G1 For Travel: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;G1 для холостых ходов&lt;/h2&gt;&lt;p&gt;G1 для холостых ходов: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Use Vector Offsetter&lt;/h2&gt;&lt;p&gt;Use Vector Offsetter: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Векторное смещение&lt;/h2&gt;&lt;p&gt;Векторное смещение: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Vertical Shells&lt;/h2&gt;&lt;p&gt;Count: how many perimeters make the wall of the object.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Вертикальные оболочки&lt;/h2&gt;&lt;p&gt;Число: сколько периметров образуют стенку объекта.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;V Shell Offset&lt;/h2&gt;&lt;p&gt;V Shell Offset: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Смещение верт. оболочки&lt;/h2&gt;&lt;p&gt;Смещение верт. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;V Shell Thickness&lt;/h2&gt;&lt;p&gt;V Shell Thickness: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Толщина верт. оболочки&lt;/h2&gt;&lt;p&gt;Толщина верт. оболочки: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Vase Mode&lt;/h2&gt;&lt;p&gt;Vase Mode: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Режим вазы&lt;/h2&gt;&lt;p&gt;Режим вазы: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Vertical Speed&lt;/h2&gt;&lt;p&gt;Vertical Speed: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Вертикальная скорость&lt;/h2&gt;&lt;p&gt;Вертикальная скорость: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Warmup Fill Enabled&lt;/h2&gt;&lt;p&gt;Warmup Fill Enabled: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Прогревочное заполнение включено&lt;/h2&gt;&lt;p&gt;Прогревочное заполнение включено: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Warmup Fill Len&lt;/h2&gt;&lt;p&gt;Warmup Fill Len: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Длина прогревочного заполнения&lt;/h2&gt;&lt;p&gt;Длина прогревочного заполнения: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Close To Source&lt;/h2&gt;&lt;p&gt;Weight Close To Source: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Вес: близко к источнику&lt;/h2&gt;&lt;p&gt;Вес: близко к источнику: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Facing Towards Source&lt;/h2&gt;&lt;p&gt;Weight Facing Towards Source: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Вес: к направлению входа&lt;/h2&gt;&lt;p&gt;Вес: к направлению входа: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Near To Previous Point&lt;/h2&gt;&lt;p&gt;Weight Near To Previous Point: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Вес: ближе к прошлой точке&lt;/h2&gt;&lt;p&gt;Вес: ближе к прошлой точке: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Weight Proper Corner Angle&lt;/h2&gt;&lt;p&gt;Weight Proper Corner Angle: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Вес: подходящий угол&lt;/h2&gt;&lt;p&gt;Вес: подходящий угол: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Wiper Present&lt;/h2&gt;&lt;p&gt;Wiper Present: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Есть очиститель&lt;/h2&gt;&lt;p&gt;Есть очиститель: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Z Adjust&lt;/h2&gt;&lt;p&gt;Z Adjust: changes how the sample above is sliced; the preview shows the paths it affects.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Поправка Z&lt;/h2&gt;&lt;p&gt;Поправка Z: меняет нарезку образца выше; просмотр показывает затронутые пути.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>KeyFrameRecorder</name>
    <message>
        <source>Camera key frames not read, the file is kept as %1: %2</source>
        <translation>Ключевые кадры камеры не прочитаны, файл сохранён как %1: %2</translation>
    </message>
    <message>
        <source>Could not save the camera key frames: %1</source>
        <translation>Не удалось сохранить ключевые кадры камеры: %1</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>The file holds no triangles.</source>
        <translation>Файл не содержит треугольников.</translation>
    </message>
    <message>
        <source>The model reaches farther than 10 km: no printer holds it.</source>
        <translation>Модель простирается дальше 10 км: ни один принтер её не вместит.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Language changed</source>
        <translation>Язык изменён</translation>
    </message>
    <message>
        <source>The selected language will be activated at the next program startup.</source>
        <translation>Выбранный язык будет включён при следующем запуске программы.</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Критическая ошибка</translation>
    </message>
    <message>
        <source>This hardware does not meet the high performance graphics requirements.
The program will exit and start in compatibility mode next time.
Please start it again...</source>
        <translation>Это оборудование не отвечает требованиям высокопроизводительной графики.
Программа завершится и в следующий раз запустится в режиме совместимости.
Пожалуйста, запустите её снова...</translation>
    </message>
    <message>
        <source>Zyvane project</source>
        <translation>Проект Zyvane</translation>
    </message>
    <message>
        <source>Slicer preset</source>
        <translation>Профиль нарезки</translation>
    </message>
    <message>
        <source>Printer preset</source>
        <translation>Профиль принтера</translation>
    </message>
    <message>
        <source>gcode</source>
        <translation>G-код</translation>
    </message>
    <message>
        <source>model</source>
        <translation>модель</translation>
    </message>
    <message>
        <source>dxf</source>
        <translation>dxf</translation>
    </message>
    <message>
        <source>Save Zyvane Project</source>
        <translation>Сохранить проект Zyvane</translation>
    </message>
    <message>
        <source>Open Zyvane Project</source>
        <translation>Открыть проект Zyvane</translation>
    </message>
    <message>
        <source>Export Zyvane Slicer Preset</source>
        <translation>Экспорт профиля нарезки Zyvane</translation>
    </message>
    <message>
        <source>Import Zyvane Slicer Preset</source>
        <translation>Импорт профиля нарезки Zyvane</translation>
    </message>
    <message>
        <source>Export Zyvane Printer Preset</source>
        <translation>Экспорт профиля принтера Zyvane</translation>
    </message>
    <message>
        <source>Import Zyvane Printer Preset</source>
        <translation>Импорт профиля принтера Zyvane</translation>
    </message>
    <message>
        <source>Save GCode</source>
        <translation>Сохранить G-код</translation>
    </message>
    <message>
        <source>Open GCode</source>
        <translation>Открыть G-код</translation>
    </message>
    <message>
        <source>Export 3D Object</source>
        <translation>Экспорт 3D-объекта</translation>
    </message>
    <message>
        <source>Open 3D Object(s)</source>
        <translation>Открыть 3D-объект(ы)</translation>
    </message>
    <message>
        <source>Export Dxf</source>
        <translation>Экспорт DXF</translation>
    </message>
    <message>
        <source>Can&apos;t import dxf</source>
        <translation>Не удаётся импортировать DXF</translation>
    </message>
    <message>
        <source>Zyvane Project</source>
        <translation>Проект Zyvane</translation>
    </message>
    <message>
        <source>Zyvane Slicer Preset</source>
        <translation>Профиль нарезки Zyvane</translation>
    </message>
    <message>
        <source>Zyvane Printer Preset</source>
        <translation>Профиль принтера Zyvane</translation>
    </message>
    <message>
        <source>GCode files</source>
        <translation>Файлы G-кода</translation>
    </message>
    <message>
        <source>3D formats</source>
        <translation>3D-форматы</translation>
    </message>
    <message>
        <source>Heightmap sources</source>
        <translation>Источники карт высот</translation>
    </message>
    <message>
        <source>Dxf File</source>
        <translation>Файл DXF</translation>
    </message>
    <message>
        <source>Compressed files </source>
        <translation>Сжатые файлы </translation>
    </message>
    <message>
        <source>Any files</source>
        <translation>Все файлы</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>Не удалось сохранить %1: %2</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Undo last operation.</source>
        <translation>Отменить последнее действие.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Redo last undo&apos;ed operation.</source>
        <translation>Повторить последнее отменённое действие.</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Поддержки</translation>
    </message>
    <message>
        <source>Support mode: Here you can manipulate support structures manually or automatically.</source>
        <translation>Режим поддержек: здесь можно править поддержки вручную или автоматически.</translation>
    </message>
    <message>
        <source>Objects</source>
        <translation>Объекты</translation>
    </message>
    <message>
        <source>Object mode: Return to the view where you can manipulate objects.</source>
        <translation>Режим объектов: вернуться к виду, где можно править объекты.</translation>
    </message>
    <message>
        <source>Slice...</source>
        <translation>Нарезать...</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Camera controls: Click to bring up various camera controls.</source>
        <translation>Управление камерой: щёлкните, чтобы открыть элементы управления камерой.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Options: Set application options here.</source>
        <translation>Параметры: здесь задаются параметры программы.</translation>
    </message>
    <message>
        <source>New Proj</source>
        <translation>Новый</translation>
    </message>
    <message>
        <source>Create a new empty project.</source>
        <translation>Создать новый пустой проект.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Open an existing Zyvane project.</source>
        <translation>Открыть существующий проект Zyvane.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save the project.</source>
        <translation>Сохранить проект.</translation>
    </message>
    <message>
        <source>SaveAs</source>
        <translation>Сохр. как</translation>
    </message>
    <message>
        <source>Save the project to a new file.</source>
        <translation>Сохранить проект в новый файл.</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Add model(s) to the scene and realign them. You can drag files into this window as well.</source>
        <translation>Добавить модель(и) в сцену и расставить их. Файлы можно также перетащить в это окно.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Прикрепить</translation>
    </message>
    <message>
        <source>Add model(s) to the scene and align them to the coordinate-system of the selected object.</source>
        <translation>Добавить модель(и) в сцену и выровнять их по системе координат выбранного объекта.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Remove selected objects.</source>
        <translation>Удалить выбранные объекты.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбор</translation>
    </message>
    <message>
        <source>Select mode: You can select objects and read informations about the selected objects in the bottom bar.</source>
        <translation>Режим выбора: выбирайте объекты; сведения о выбранных объектах показаны на нижней панели.</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Сдвиг</translation>
    </message>
    <message>
        <source>Move mode: Used to reposition/clone the selected objects. You can auto-rearrange them too.</source>
        <translation>Режим перемещения: перемещение и клонирование выбранных объектов. Их можно и расставить автоматически.</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Поворот</translation>
    </message>
    <message>
        <source>Rotate mode: Rotate selected objects with or without angle-snap.</source>
        <translation>Режим поворота: поворот выбранных объектов с шагом угла или без него.</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Scale mode: Scale the selected objects. You can specify the amount of scaling by percentages or by size.</source>
        <translation>Режим масштаба: масштабирование выбранных объектов в процентах или по размеру.</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Опустить</translation>
    </message>
    <message>
        <source>Drop mode: Align and stick the selected object onto the bed surface or onto the surface of an another object.</source>
        <translation>Режим опускания: выровнять выбранный объект и положить его на стол или на поверхность другого объекта.</translation>
    </message>
    <message>
        <source>Bisect</source>
        <translation>Разрезать</translation>
    </message>
    <message>
        <source>Bisect mode: </source>
        <translation>Режим разрезания: </translation>
    </message>
    <message>
        <source>Specify a plane to cut an object into two individual one. You can drag the yellow frame to move the bisection plane. Drag the purple arrows to rotate! Click on the purple arrows to rotate and snap by 90 degrees! You can drop the cutting plane onto the surface of an object by clicking the mouse button and the Alt key.
</source>
        <translation>Задайте плоскость, которая разрежет объект на две отдельные части. Перетаскивайте жёлтую рамку, чтобы сдвинуть плоскость разреза. Перетаскивайте фиолетовые стрелки, чтобы повернуть её! Щелчок по фиолетовым стрелкам поворачивает её на 90 градусов! Щелчок мышью с клавишей Alt кладёт плоскость разреза на поверхность объекта.
</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Разделить</translation>
    </message>
    <message>
        <source>Split mode: </source>
        <translation>Режим разделения: </translation>
    </message>
    <message>
        <source>Models than contain multiple disjoint surfaces can be decomposed, i.e. split into individual objects.
</source>
        <translation>Модели из нескольких несвязанных поверхностей можно разобрать, т. е. разделить на отдельные объекты.
</translation>
    </message>
    <message>
        <source>Autodrop</source>
        <translation>Автоопуск</translation>
    </message>
    <message>
        <source>Autodrop: When enabled, objects during manipulation will tend to fall down to the bed surface.</source>
        <translation>Автоопускание: если включено, объекты при перемещении стремятся опуститься на стол.</translation>
    </message>
    <message>
        <source>Slice: Opens up the slice settings dialog.</source>
        <translation>Нарезка: открывает окно настроек нарезки.</translation>
    </message>
    <message>
        <source>You can start slicing by pressing</source>
        <translation>Начать нарезку можно, нажав</translation>
    </message>
    <message>
        <source>Dual Mode</source>
        <translation>Два экстр.</translation>
    </message>
    <message>
        <source>Dual Mode: You can select the desired dual extruder mode.</source>
        <translation>Режим двух экструдеров: выберите нужный режим двух экструдеров.</translation>
    </message>
    <message>
        <source>GCode</source>
        <translation>G-код</translation>
    </message>
    <message>
        <source>GCode mode: Here you can see/load/save/print GCode.</source>
        <translation>Режим G-кода: здесь можно смотреть, загружать, сохранять и печатать G-код.</translation>
    </message>
    <message>
        <source>Slice: Opens up the slicing settings dialog.</source>
        <translation>Нарезка: открывает окно настроек нарезки.</translation>
    </message>
    <message>
        <source>You can start slicing immediately by pressing</source>
        <translation>Сразу начать нарезку можно, нажав</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Легенда</translation>
    </message>
    <message>
        <source>Show Legend: Toggles the information panel of the current GCode coloring style.</source>
        <translation>Легенда: показывает или скрывает панель сведений о текущей раскраске G-кода.</translation>
    </message>
    <message>
        <source>Show GCode: Displays or hides the GCode text. You can navigate through the GCode file using the layer/line sliders at the bottom bar.</source>
        <translation>Показать G-код: показывает или скрывает текст G-кода. По файлу G-кода можно перемещаться ползунками слоя и строки на нижней панели.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Coloring by type. Turn on [Legend] for additional information.</source>
        <translation>Раскраска по типу. Включите [Легенда] для дополнительных сведений.</translation>
    </message>
    <message>
        <source>ToolHead</source>
        <translation>Головка</translation>
    </message>
    <message>
        <source>Coloring by ToolHead identifier, used for dual extruders. You can change the color palette in the [Options] dialog.</source>
        <translation>Раскраска по номеру головки, для двух экструдеров. Палитру можно изменить в окне [Параметры].</translation>
    </message>
    <message>
        <source>Extrusion</source>
        <translation>Экструзия</translation>
    </message>
    <message>
        <source>Coloring by Extrusion amount.</source>
        <translation>Раскраска по объёму экструзии.</translation>
    </message>
    <message>
        <source>Feed rate</source>
        <translation>Подача</translation>
    </message>
    <message>
        <source>Coloring by Feed rate.</source>
        <translation>Раскраска по скорости подачи.</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Хол. ход</translation>
    </message>
    <message>
        <source>Show Travel: Toggle to show or hide travel paths.</source>
        <translation>Холостые ходы: показать или скрыть пути холостых ходов.</translation>
    </message>
    <message>
        <source>Animate</source>
        <translation>Анимация</translation>
    </message>
    <message>
        <source>Toggle animation to help visualize the speed along the toolpath.</source>
        <translation>Включить анимацию, чтобы увидеть скорость вдоль траектории.</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Качество</translation>
    </message>
    <message>
        <source>High-quality rendering looks better but it&apos;s about 2x slower and only works in OpenGL rendering mode.</source>
        <translation>Высококачественная отрисовка выглядит лучше, но примерно в 2 раза медленнее и работает только в режиме OpenGL.</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Сечение</translation>
    </message>
    <message>
        <source>Section view: Specify a plane to clip the GCode with. You can drag the yellow frame to move the clipping plane. Drag the purple arrows to rotate! Click on purple arrows to rotate and snap by 90 degrees!</source>
        <translation>Режим сечения: задайте плоскость, по которой обрезается G-код. Перетаскивайте жёлтую рамку, чтобы сдвинуть плоскость. Перетаскивайте фиолетовые стрелки, чтобы повернуть её! Щелчок по фиолетовым стрелкам поворачивает её на 90 градусов!</translation>
    </message>
    <message>
        <source>Stats</source>
        <translation>Статист.</translation>
    </message>
    <message>
        <source>Show Statistics. To get accurate printing time, acceleration settings can be set in the [Options]. Also, there is an option to set material names and prices in the [Options].</source>
        <translation>Показать статистику. Для точного времени печати задайте параметры ускорения в [Параметры]. Там же можно указать названия и цены материалов.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Clears the GCode viewer, unloads the current GCode file.</source>
        <translation>Очищает просмотр G-кода и выгружает текущий файл G-кода.</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Load a GCode file</source>
        <translation>Загрузить файл G-кода</translation>
    </message>
    <message>
        <source>Save the current GCode. Note: There are various path and file prefix/suffix settings in the [Options].</source>
        <translation>Сохранить текущий G-код. Примечание: в [Параметры] есть разные настройки путей и префикса/суффикса имени файла.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Print: Start Pellund and load it up with the current GCode.</source>
        <translation>Печать: запустить Pellund и передать ему текущий G-код.</translation>
    </message>
    <message>
        <source>too many hand-over files</source>
        <translation>слишком много переданных файлов</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Object editor</source>
        <translation>Редактор объектов</translation>
    </message>
    <message>
        <source>Support editor</source>
        <translation>Редактор поддержек</translation>
    </message>
    <message>
        <source>GCode viewer</source>
        <translation>Просмотр G-кода</translation>
    </message>
    <message>
        <source>Start Pellund</source>
        <translation>Запустить Pellund</translation>
    </message>
    <message>
        <source>Previous slide</source>
        <translation>Предыдущий слайд</translation>
    </message>
    <message>
        <source>Next slide</source>
        <translation>Следующий слайд</translation>
    </message>
    <message>
        <source>Close program</source>
        <translation>Закрыть программу</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Новый проект</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Сохранить проект</translation>
    </message>
    <message>
        <source>Save project as</source>
        <translation>Сохранить проект как</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Открыть проект</translation>
    </message>
    <message>
        <source>Mode: Select</source>
        <translation>Режим: выбор</translation>
    </message>
    <message>
        <source>Mode: Move</source>
        <translation>Режим: перемещение</translation>
    </message>
    <message>
        <source>Mode: Rotate</source>
        <translation>Режим: поворот</translation>
    </message>
    <message>
        <source>Mode: Scale</source>
        <translation>Режим: масштаб</translation>
    </message>
    <message>
        <source>Mode: Drop</source>
        <translation>Режим: опускание</translation>
    </message>
    <message>
        <source>Mode: Bisect</source>
        <translation>Режим: разрезание</translation>
    </message>
    <message>
        <source>Mode: Split</source>
        <translation>Режим: разделение</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>Снять выбор</translation>
    </message>
    <message>
        <source>Add object</source>
        <translation>Добавить объект</translation>
    </message>
    <message>
        <source>Remove object</source>
        <translation>Удалить объект</translation>
    </message>
    <message>
        <source>Increment SupportBar size</source>
        <translation>Увеличить размер опоры</translation>
    </message>
    <message>
        <source>Decrement SupportBar size</source>
        <translation>Уменьшить размер опоры</translation>
    </message>
    <message>
        <source>Slice</source>
        <translation>Нарезка</translation>
    </message>
    <message>
        <source>Show slicer settings</source>
        <translation>Показать настройки нарезки</translation>
    </message>
    <message>
        <source>Slice now!</source>
        <translation>Нарезать сейчас!</translation>
    </message>
    <message>
        <source>Clear GCode</source>
        <translation>Очистить G-код</translation>
    </message>
    <message>
        <source>Reset camera</source>
        <translation>Сбросить камеру</translation>
    </message>
    <message>
        <source>Show/Hide camera position menu</source>
        <translation>Показать/скрыть меню положения камеры</translation>
    </message>
    <message>
        <source>Camera menu: Reset</source>
        <translation>Меню камеры: сброс</translation>
    </message>
    <message>
        <source>Camera menu: Top view</source>
        <translation>Меню камеры: вид сверху</translation>
    </message>
    <message>
        <source>Camera menu: Zoom extends</source>
        <translation>Меню камеры: показать всё</translation>
    </message>
    <message>
        <source>Camera menu: Left view</source>
        <translation>Меню камеры: вид слева</translation>
    </message>
    <message>
        <source>Camera menu: Front view</source>
        <translation>Меню камеры: вид спереди</translation>
    </message>
    <message>
        <source>Camera menu: Right view</source>
        <translation>Меню камеры: вид справа</translation>
    </message>
    <message>
        <source>Camera menu: Bottom view</source>
        <translation>Меню камеры: вид снизу</translation>
    </message>
    <message>
        <source>Camera menu: Back view</source>
        <translation>Меню камеры: вид сзади</translation>
    </message>
    <message>
        <source>Toggle camera recorder window</source>
        <translation>Показать/скрыть окно записи камеры</translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation>Разное</translation>
    </message>
    <message>
        <source>Show/Hide UI</source>
        <translation>Показать/скрыть интерфейс</translation>
    </message>
    <message>
        <source>Toggle background</source>
        <translation>Переключить фон</translation>
    </message>
    <message>
        <source>Invert selection</source>
        <translation>Обратить выбор</translation>
    </message>
    <message>
        <source>Special/Diagnostic</source>
        <translation>Специальные/диагностика</translation>
    </message>
    <message>
        <source>Export objects</source>
        <translation>Экспорт объектов</translation>
    </message>
    <message>
        <source>Export DXF</source>
        <translation>Экспорт DXF</translation>
    </message>
    <message>
        <source>Show FPS and stuff</source>
        <translation>Показать FPS и прочее</translation>
    </message>
    <message>
        <source>Dev: preview snapshot</source>
        <translation>Разраб.: снимок просмотра</translation>
    </message>
    <message>
        <source>Dev: automatic slicing test</source>
        <translation>Разраб.: автотест нарезки</translation>
    </message>
    <message>
        <source>Show Performance</source>
        <translation>Показать производительность</translation>
    </message>
    <message>
        <source>Store Performance as reference</source>
        <translation>Сохранить производительность как эталон</translation>
    </message>
    <message>
        <source>Disable/Enable Slicing in Preview</source>
        <translation>Откл./вкл. нарезку в просмотре</translation>
    </message>
    <message>
        <source>Cancel...</source>
        <translation>Отмена...</translation>
    </message>
    <message>
        <source>The preset &quot;%1&quot; holds a layer script, which runs as a program while slicing.
Do you want to keep the script?</source>
        <translation>Профиль «%1» содержит скрипт слоя, который выполняется как программа при нарезке.
Оставить скрипт?</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Default Preset</source>
        <translation>Профиль по умолчанию</translation>
    </message>
    <message>
        <source>Current Easy Preset</source>
        <translation>Текущий простой профиль</translation>
    </message>
    <message>
        <source>File not found &quot;%1&quot;</source>
        <translation>Файл не найден «%1»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a slicer preset.</source>
        <translation>«%1» не является профилем нарезки.</translation>
    </message>
    <message>
        <source>Tool Head</source>
        <translation>Головка</translation>
    </message>
    <message>
        <source>Cannot read file</source>
        <translation>Не удаётся прочитать файл</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>days</source>
        <translation>дн.</translation>
    </message>
    <message>
        <source>Please wait</source>
        <translation>Пожалуйста, подождите</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>Не удаётся прочитать &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>The G-code &quot;%1&quot; holds an error; the line was skipped:</source>
        <translation>G-код &quot;%1&quot; содержит ошибку; строка пропущена:</translation>
    </message>
    <message>
        <source>Unknown</source>
        <comment>segment type</comment>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Grayed</source>
        <comment>segment type</comment>
        <translation>Неактивно</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <comment>segment type</comment>
        <translation>Периметр</translation>
    </message>
    <message>
        <source>Loop</source>
        <comment>segment type</comment>
        <translation>Петля</translation>
    </message>
    <message>
        <source>HShell</source>
        <comment>segment type</comment>
        <translation>Гор. оболочка</translation>
    </message>
    <message>
        <source>Infill</source>
        <comment>segment type</comment>
        <translation>Заполнение</translation>
    </message>
    <message>
        <source>Support</source>
        <comment>segment type</comment>
        <translation>Поддержки</translation>
    </message>
    <message>
        <source>SoftSupport</source>
        <comment>segment type</comment>
        <translation>Мягкие поддержки</translation>
    </message>
    <message>
        <source>SupportTouch</source>
        <comment>segment type</comment>
        <translation>Касание поддержек</translation>
    </message>
    <message>
        <source>Skirt</source>
        <comment>segment type</comment>
        <translation>Юбка</translation>
    </message>
    <message>
        <source>Raft</source>
        <comment>segment type</comment>
        <translation>Подложка</translation>
    </message>
    <message>
        <source>OuterHair</source>
        <comment>segment type</comment>
        <translation>Внешняя линия</translation>
    </message>
    <message>
        <source>InnerHair</source>
        <comment>segment type</comment>
        <translation>Внутренняя линия</translation>
    </message>
    <message>
        <source>Pillar</source>
        <comment>segment type</comment>
        <translation>Башня</translation>
    </message>
    <message>
        <source>Travel</source>
        <comment>segment type</comment>
        <translation>Холостой ход</translation>
    </message>
    <message>
        <source>FeedRate</source>
        <translation>Подача</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message numerus="yes">
        <source>The file name is too long: it has %n bytes, and a name in this folder can have at most %1. Choose a shorter name.</source>
        <translation>
            <numerusform>Имя файла слишком длинное: в нём %n байт, а имя в этой папке может занимать не более %1. Выберите имя короче.</numerusform>
            <numerusform>Имя файла слишком длинное: в нём %n байта, а имя в этой папке может занимать не более %1. Выберите имя короче.</numerusform>
            <numerusform>Имя файла слишком длинное: в нём %n байт, а имя в этой папке может занимать не более %1. Выберите имя короче.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 уже существует.
Заменить его?</translation>
    </message>
</context>
<context>
    <name>Scripter</name>
    <message>
        <source>SlicerScript Error: %1 out of range (0..%2)</source>
        <translation>Ошибка SlicerScript: %1 вне диапазона (0..%2)</translation>
    </message>
    <message>
        <source>SlicerScript Error: setFan out of range (0..100)</source>
        <translation>Ошибка SlicerScript: setFan вне диапазона (0..100)</translation>
    </message>
    <message>
        <source>script stopped after %1 ms on layer %2 (time limit)</source>
        <translation>скрипт остановлен через %1 мс на слое %2 (лимит времени)</translation>
    </message>
</context>
<context>
    <name>Slice</name>
    <message>
        <source>nothing to print: the models give no extruding move (too thin, open or inside out?)</source>
        <translation>нечего печатать: модели не дают ни одного движения с выдавливанием (слишком тонкие, открытые или вывернутые наизнанку?)</translation>
    </message>
</context>
<context>
    <name>SliceScreen</name>
    <message>
        <source>Another slicing job is running</source>
        <translation>Выполняется другая нарезка</translation>
    </message>
    <message>
        <source>Slicing was cancelled</source>
        <translation>Нарезка отменена</translation>
    </message>
    <message>
        <source>Empty GCode </source>
        <translation>Пустой G-код </translation>
    </message>
    <message>
        <source>There were scripting error(s):<byte value="xd"/>
</source>
        <translation>Ошибки в скрипте:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>The generated GCode is outside the work area</source>
        <translation>Созданный G-код выходит за рабочую область</translation>
    </message>
    <message>
        <source>Do not show this message again</source>
        <translation>Больше не показывать это сообщение</translation>
    </message>
    <message>
        <source>Unsaved GCode: </source>
        <translation>Несохранённый G-код: </translation>
    </message>
    <message>
        <source>Saving GCode file...</source>
        <translation>Сохранение файла G-кода...</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;: %2</source>
        <translation>Не удаётся записать файл «%1»: %2</translation>
    </message>
    <message>
        <source>There is no complete G-code to save.</source>
        <translation>Нет полного G-кода для сохранения.</translation>
    </message>
    <message>
        <source>Failed to start Pellund.app</source>
        <translation>Не удалось запустить Pellund.app</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large for a slicing profile.</source>
        <translation>Файл «%1» слишком велик для профиля нарезки.</translation>
    </message>
    <message>
        <source>Loaded GCode Preset</source>
        <translation>Загруженный профиль G-кода</translation>
    </message>
    <message>
        <source>The edited G-code has not been saved.</source>
        <translation>Отредактированный G-код не сохранён.</translation>
    </message>
    <message>
        <source>The GCode is outside the work area. Save it anyway?</source>
        <translation>G-код выходит за рабочую область. Всё равно сохранить?</translation>
    </message>
    <message>
        <source>The GCode is outside the work area. Print it anyway?</source>
        <translation>G-код выходит за рабочую область. Всё равно напечатать?</translation>
    </message>
    <message>
        <source>Save anyway</source>
        <translation>Всё равно сохранить</translation>
    </message>
    <message>
        <source>Print anyway</source>
        <translation>Всё равно напечатать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>UnitSelectorDialog</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;The dimensions of the imported model seem suspicious.&lt;/p&gt;&lt;p&gt;Zyvane&apos;s model space is based on millimeter (mm) units, thus models designed with different units must be resized properly.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Размеры импортированной модели выглядят подозрительно.&lt;/p&gt;&lt;p&gt;Пространство моделей Zyvane измеряется в миллиметрах (mm), поэтому модели в других единицах нужно правильно масштабировать.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Please select the original length unit of your model:</source>
        <translation>Выберите исходную единицу длины вашей модели:</translation>
    </message>
    <message>
        <source>micron</source>
        <translation>микрон</translation>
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
        <translation>дюйм</translation>
    </message>
    <message>
        <source>foot</source>
        <translation>фут</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Масштабировать</translation>
    </message>
    <message>
        <source>Length unit of the model</source>
        <translation>Единица длины модели</translation>
    </message>
</context>
<context>
    <name>WholeFileWriter</name>
    <message>
        <source>the disk is full</source>
        <translation>диск заполнен</translation>
    </message>
    <message>
        <source>the file name is too long</source>
        <translation>слишком длинное имя файла</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>не удаётся создать папку %1</translation>
    </message>
</context>
<context>
    <name>ZVDebug</name>
    <message>
        <source>Zyvane Debug View</source>
        <translation>Отладочный вид Zyvane</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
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
        <translation>Очистить</translation>
    </message>
</context>
<context>
    <name>ZVGCodeEditor</name>
    <message>
        <source>Cannot write file &quot;%1&quot;: %2</source>
        <translation>Не удаётся записать файл «%1»: %2</translation>
    </message>
</context>
<context>
    <name>ZVHidContentWidget</name>
    <message>
        <source>Reset to Factory Defaults</source>
        <translation>Сбросить к заводским настройкам</translation>
    </message>
</context>
<context>
    <name>ZVHidField</name>
    <message>
        <source>Shortcut for &apos;%1&apos; is unbound now!</source>
        <translation>Сочетание клавиш для «%1» теперь не назначено!</translation>
    </message>
</context>
<context>
    <name>ZVItemDelegate</name>
    <message>
        <source>Pick a color!</source>
        <translation>Выберите цвет!</translation>
    </message>
</context>
<context>
    <name>ZVPausedLayerSlider</name>
    <message>
        <source>Pause at #</source>
        <translation>Пауза на #</translation>
    </message>
    <message>
        <source>No pause can be placed on layer %1: it has no move to its height.</source>
        <translation>На слое %1 нельзя поставить паузу: ни одно перемещение не достигает его высоты.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Pause Marker</source>
        <translation>Метка паузы</translation>
    </message>
</context>
<context>
    <name>ZVPresetControlPanel</name>
    <message>
        <source>Store</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
</context>
<context>
    <name>ZVPresetWidget</name>
    <message>
        <source>A conflicting printer preset &apos;%1&apos; has been found, and is renamed to &apos;%1 Modified&apos;</source>
        <translation>Найден конфликтующий профиль принтера «%1», он переименован в «%1 Modified»</translation>
    </message>
    <message>
        <source>Delete the preset &apos;%1&apos;?</source>
        <translation>Удалить профиль «%1»?</translation>
    </message>
    <message>
        <source>Store Preset</source>
        <translation>Сохранить профиль</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>This preset name is reserved or contains invalid characters!</source>
        <translation>Это имя профиля зарезервировано или содержит недопустимые символы!</translation>
    </message>
    <message>
        <source>Internal error: Failed to store existing preset!</source>
        <translation>Внутренняя ошибка: не удалось сохранить существующий профиль!</translation>
    </message>
    <message>
        <source>There is already a preset using this name.
Do you want to overwrite it?</source>
        <translation>Профиль с таким именем уже есть.
Перезаписать его?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Перезаписать</translation>
    </message>
    <message>
        <source>Auto Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Cannot import the preset file &quot;%1&quot;: %2</source>
        <translation>Не удаётся импортировать файл профиля «%1»: %2</translation>
    </message>
    <message>
        <source>the file is too large to be a preset</source>
        <translation>файл слишком велик для профиля</translation>
    </message>
    <message>
        <source>it holds no JSON object</source>
        <translation>в нём нет объекта JSON</translation>
    </message>
    <message>
        <source>Import Zyvane Printer Preset</source>
        <translation>Импорт профиля принтера Zyvane</translation>
    </message>
    <message>
        <source>Cannot write the preset file &quot;%1&quot;: %2</source>
        <translation>Не удаётся записать файл профиля «%1»: %2</translation>
    </message>
    <message>
        <source>Export Zyvane Printer Preset</source>
        <translation>Экспорт профиля принтера Zyvane</translation>
    </message>
</context>
<context>
    <name>ZVPreviewEditor</name>
    <message>
        <source>Object Name</source>
        <translation>Имя объекта</translation>
    </message>
    <message>
        <source>Top Layer</source>
        <translation>Верхний слой</translation>
    </message>
    <message>
        <source>Seg Type</source>
        <translation>Тип сегмента</translation>
    </message>
    <message>
        <source>ShowTravels</source>
        <translation>Холостые ходы</translation>
    </message>
    <message>
        <source>Single Head</source>
        <translation>Одна головка</translation>
    </message>
    <message>
        <source>Dual Mode</source>
        <translation>Два экстр.</translation>
    </message>
    <message>
        <source>SupportMode</source>
        <translation>Режим поддержек</translation>
    </message>
    <message>
        <source>PathColoring</source>
        <translation>Раскраска путей</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Intersect</source>
        <translation>Сечение</translation>
    </message>
    <message>
        <source>Don&apos;t intersect</source>
        <translation>Без сечения</translation>
    </message>
    <message>
        <source>Edit Camera</source>
        <translation>Правка камеры</translation>
    </message>
</context>
<context>
    <name>ZVPreviewManager</name>
    <message>
        <source>This Field can not be modified because 
%1 is still edited.</source>
        <translation>Это поле нельзя изменить, потому что 
%1 ещё редактируется.</translation>
    </message>
    <message>
        <source>Item locked!</source>
        <translation>Элемент заблокирован!</translation>
    </message>
    <message>
        <source>This Field can not be modified because
the indicated item is locked.</source>
        <translation>Это поле нельзя изменить, потому что
отмеченный элемент заблокирован.</translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <source>Preview in Editor Mode</source>
        <translation>Просмотр в режиме редактора</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
</context>
</TS>
