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
</TS>
