<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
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
        <source>GCode filename ... it's a placeholder for a very long filename.</source>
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
        <source>It appears on the printer's display when layer paused.</source>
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
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click on an object's surface with &lt;b&gt;LMB&lt;/b&gt; to align it on the ground.&lt;br/&gt;Drag with &lt;b&gt;LMB&lt;/b&gt; to pick the target surface.&lt;br/&gt;Use &lt;b&gt;ALT&lt;/b&gt; to roll the object around the surface normal.&lt;br/&gt;Hold &lt;b&gt;SHIFT&lt;/b&gt; to toggle angle snap.&lt;/p&gt;&lt;p&gt;Camera and selection tools work like in Select mode.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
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
</context>
</TS>
