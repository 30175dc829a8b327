<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
  <context>
    <name>ziwei</name>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>快速排盤</source>
      <translation>Quick chart</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>命例</source>
      <translation>People</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>命盤(&amp;N)</source>
      <translation>&amp;Natal</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>運限(&amp;C)</source>
      <translation>De&amp;cade</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流年(&amp;Y)</source>
      <translation>&amp;Year</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流月(&amp;O)</source>
      <translation>M&amp;onth</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流日(&amp;A)</source>
      <translation>D&amp;ay</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流時(&amp;R)</source>
      <translation>Hou&amp;r</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>%1時  %2</source>
      <translation>%1  %2</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>（未選）</source>
      <translation>(none chosen)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>不確定（比較十三時辰）</source>
      <translation>Uncertain (compare the thirteen periods)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生日期</source>
      <translation>Birth date</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>年-月-日，如 1984-02-02</source>
      <translation>Year-month-day, e.g. 1984-02-02</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>農曆(&amp;L)</source>
      <translation>&amp;Lunar</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生日期為農曆</source>
      <translation>The birth date is lunar</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>閏月(&amp;I)</source>
      <translation>Leap month (&amp;I)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生月份為閏月</source>
      <translation>The birth month is a leap month</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>日期(&amp;D)：</source>
      <translation>&amp;Date:</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生時辰</source>
      <translation>Birth two-hour period</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>可直接輸入鐘點，如 8 為辰時</source>
      <translation>You can type a clock hour: 8 gives the 辰 period</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>時辰(&amp;H)：</source>
      <translation>Two-&amp;hour period:</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生時鐘時間</source>
      <translation>Birth clock time</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>或填時鐘時間 HH:MM，取代時辰</source>
      <translation>Or a clock time HH:MM in place of the period</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>時鐘時間(&amp;T)：</source>
      <translation>Clock &amp;time:</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>出生地點</source>
      <translation>Birthplace</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>時鐘所在的城市（中文或英文）</source>
      <translation>The city of the clock (Chinese or English name)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>地點(&amp;P)：</source>
      <translation>&amp;Place:</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>男(&amp;M)</source>
      <translation>&amp;Male</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>女(&amp;F)</source>
      <translation>&amp;Female</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>性別</source>
      <translation>Gender</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>性別：</source>
      <translation>Gender:</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>天盤(&amp;U)</source>
      <translation>Heaven plate (&amp;U)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>地盤(&amp;E)</source>
      <translation>&amp;Earth plate</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>盤</source>
      <translation>Plate</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>盤：</source>
      <translation>Plate:</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>星盤種類</source>
      <translation>Chart type</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>星盤種類：</source>
      <translation>Chart type:</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標日期</source>
      <translation>Target date</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流年、運限可只寫年份</source>
      <translation>For year and decade charts the year alone will do</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>農曆</source>
      <translation>Lunar</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標日期為農曆</source>
      <translation>The target date is lunar</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>閏月</source>
      <translation>Leap month</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標月份為閏月</source>
      <translation>The target month is a leap month</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標(&amp;G)：</source>
      <translation>Tar&amp;get:</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標時辰</source>
      <translation>Target period</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>流時盤的時辰；可直接輸入鐘點</source>
      <translation>The two-hour period of an hour chart; you can type a clock hour</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標時辰(&amp;J)：</source>
      <translation>Target period (&amp;J):</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>排盤</source>
      <translation>Make chart</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>計算星盤並在閱盤窗開啟（Enter）</source>
      <translation>Compute the chart and open it in the reading desk (Enter)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>儲存到命例(&amp;B)…</source>
      <translation>Save to people &amp;book…</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>關閉</source>
      <translation>Close</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>請輸入出生日期，如 1984-02-02</source>
      <translation>Enter the birth date, e.g. 1984-02-02</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>日期請寫成 年-月-日，如 1984-02-02</source>
      <translation>Write the date as year-month-day, e.g. 1984-02-02</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>時鐘時間請寫成 時:分，如 08:30（00:00 至 23:59）</source>
      <translation>Write the clock time as hours:minutes, e.g. 08:30 (00:00 to 23:59)</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>請選擇性別</source>
      <translation>Choose a gender</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>請輸入目標日期</source>
      <translation>Enter the target date</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>目標日期請寫成 年、年-月 或 年-月-日</source>
      <translation>Write the target date as year, year-month or year-month-day</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>無法以這些資料排盤</source>
      <translation>A chart cannot be cast from these data</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>儲存到命例</source>
      <translation>Save to people book</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>命例姓名：</source>
      <translation>Person's name:</translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>已儲存到命例：</source>
      <translation>Saved to the people book: </translation>
    </message>
    <message>
      <location filename="../BirthFormUnit.cpp" />
      <source>命例：</source>
      <translation>Person: </translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>%1年%2月%3日</source>
      <translation>%1-%2-%3</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>%1 小時</source>
      <translation>%1 h</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>%1 分</source>
      <translation>%1 min</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>%1 秒</source>
      <translation>%1 s</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時鐘時間：%1 %2</source>
      <translation>Clock time: %1 %2</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>地點：%1</source>
      <translation>Place: %1</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>（以時區及經度指定）</source>
      <translation>(given by time zone and longitude)</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>%1（%2）</source>
      <translation>%1 (%2)</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時區：%1，%2</source>
      <translation>Time zone: %1, %2</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>夏令時間：實施中，撥快 %1</source>
      <translation>Daylight saving time: in force, clocks %1 ahead</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>夏令時間：未實施</source>
      <translation>Daylight saving time: not in force</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>標準時間：%1 %2</source>
      <translation>Standard time: %1 %2</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>經度：%1</source>
      <translation>Longitude: %1</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>均時差：%1 分鐘</source>
      <translation>Equation of time: %1 min</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>真太陽時：%1 %2</source>
      <translation>True solar time: %1 %2</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>平太陽時：%1 %2</source>
      <translation>Mean solar time: %1 %2</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時辰：%1</source>
      <translation>Period: %1</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>，日期改為 %1</source>
      <translation>; the date becomes %1</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>注意：距離%1只有 %2，請留意時間是否準確</source>
      <translation>Note: %1 is only %2 away; make sure the time is accurate</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>依時鐘時間輸入時辰</source>
      <translation>Two-hour period from clock time</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時鐘時間</source>
      <translation>Clock time</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>地點</source>
      <translation>Place</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>城市名稱（中文或英文）</source>
      <translation>City name (Chinese or English)</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>符合的地點</source>
      <translation>Matching places</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時區</source>
      <translation>Time zone</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>空白 = 地點的時區，如 Asia/Shanghai</source>
      <translation>Empty = the place's time zone, e.g. Asia/Shanghai</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>經度</source>
      <translation>Longitude</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>空白 = 地點的經度；東經為正</source>
      <translation>Empty = the place's longitude; east is positive</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>時區(&amp;Z)：</source>
      <translation>Time &amp;zone:</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>經度(&amp;L)：</source>
      <translation>&amp;Longitude:</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>定時辰所用的時間</source>
      <translation>Time that fixes the period</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>標準時間</source>
      <translation>Standard time</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>平太陽時</source>
      <translation>Mean solar time</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>真太陽時</source>
      <translation>True solar time</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>重複的時鐘時間</source>
      <translation>Repeated clock time</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>夏令時間</source>
      <translation>Daylight saving time</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>推算過程</source>
      <translation>Derivation</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>確定</source>
      <translation>OK</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>取消</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>陽曆日期：%1</source>
      <translation>Gregorian date: %1</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>經度須為十進位度數，東經為正，如 116.4</source>
      <translation>The longitude must be in decimal degrees, east positive, e.g. 116.4</translation>
    </message>
    <message>
      <location filename="../ClockInUnit.cpp" />
      <source>請輸入時鐘時間 (HH:MM，00:00 至 23:59)</source>
      <translation>Enter the clock time (HH:MM, 00:00 to 23:59)</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>日期輸入表</source>
      <translation>Day entry</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>以陰曆輸入</source>
      <translation>Enter in the lunar calendar</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>以陽曆輸入</source>
      <translation>Enter in the Gregorian calendar</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>下一步</source>
      <translation>Next</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>修改月份</source>
      <translation>Change month</translation>
    </message>
    <message>
      <location filename="../DayInUnit.cpp" />
      <source>退出</source>
      <translation>Quit</translation>
    </message>
    <message>
      <location filename="../HrInUnit.cpp" />
      <source>時辰輸入表</source>
      <translation>Two-hour period entry</translation>
    </message>
    <message>
      <location filename="../HrInUnit.cpp" />
      <source>輸入時辰</source>
      <translation>Enter the two-hour period</translation>
    </message>
    <message>
      <location filename="../HrInUnit.cpp" />
      <source>依時鐘時間…</source>
      <translation>From clock time…</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1%2年（主要參考年份=%3年）陰曆</source>
      <translation>Lunar year %1%2 (mostly Gregorian %3)</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>正</source>
      <translation>正</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>輸入%1年</source>
      <translation>%1 year</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1年天干</source>
      <translation>%1 year stem</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1年地支</source>
      <translation>%1 year branch</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆%1年份</source>
      <translation>%1 year (Gregorian)</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1%2月份</source>
      <translation>%1: %2 month</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1年陽曆%2月份</source>
      <translation>Gregorian %1: %2 month</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1%2%3月%4日期</source>
      <translation>%1, %2%3月: %4 day</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>潤</source>
      <translation>潤</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>%1年陽曆%2月%3日期</source>
      <translation>Gregorian %1-%2: %3 day</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>輸入%1時辰</source>
      <translation>%1 two-hour period</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>推算星盤成功</source>
      <translation>Chart computed</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>命例：%1</source>
      <translation>Person: %1</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>本命    </source>
      <translation>Natal</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>運限    </source>
      <translation>Decade</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流年    </source>
      <translation>Year</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流月    </source>
      <translation>Month</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流日</source>
      <translation>Day</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流時</source>
      <translation>Hour</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 年份輸入錯誤</source>
      <translation>Gregorian: invalid year</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 年份輸入錯誤</source>
      <translation>Lunar: invalid year</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 月份輸入錯誤</source>
      <translation>Gregorian: invalid month</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 月份輸入錯誤</source>
      <translation>Lunar: invalid month</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 日期輸入錯誤</source>
      <translation>Gregorian: invalid day</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 日期輸入錯誤</source>
      <translation>Lunar: invalid day</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 時辰輸入錯誤</source>
      <translation>Gregorian: invalid period</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 時辰輸入錯誤</source>
      <translation>Lunar: invalid period</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 推算年份輸入錯誤</source>
      <translation>Gregorian: invalid target year</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 推算年份輸入錯誤</source>
      <translation>Lunar: invalid target year</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆: 推算年月份輸入錯誤</source>
      <translation>Gregorian: invalid target year or month</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆: 推算年月份輸入錯誤</source>
      <translation>Lunar: invalid target year or month</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期日</source>
      <translation>Sunday</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期一</source>
      <translation>Monday</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期二</source>
      <translation>Tuesday</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期三</source>
      <translation>Wednesday</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期四</source>
      <translation>Thursday</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期五</source>
      <translation>Friday</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>星期六</source>
      <translation>Saturday</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆:  %1年 %2月 %3日  %4</source>
      <translation>Gregorian: %1-%2-%3, %4</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陽曆:  %1年 %2月</source>
      <translation>Gregorian: %1-%2</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>陰曆:  %1%2(%3)年  </source>
      <translation>Lunar: %1%2 year (%3)  </translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>月  </source>
      <translation>月  </translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>日  </source>
      <translation>日  </translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>時</source>
      <translation>時</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>  時鐘 %1 %2</source>
      <translation>  (clock %1, %2)</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>Qorvel紫微斗數 (%1)</source>
      <translation>Qorvel Zi Wei Dou Shu (%1)</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>輸入出生日期</source>
      <translation>Birth date…</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>男</source>
      <translation>Male</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>女</source>
      <translation>Female</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>天盤</source>
      <translation>Heaven</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>地盤</source>
      <translation>Earth</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>天盤或地盤</source>
      <translation>Heaven or Earth plate</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>輸入星盤類別</source>
      <translation>Chart type</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>輸入推算日期</source>
      <translation>Target date…</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>計算星盤</source>
      <translation>Compute</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>顯示星盤</source>
      <translation>Show chart</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>儲存星盤</source>
      <translation>Save chart</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>結束</source>
      <translation>Exit</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>開啟命例簿：儲存與開啟命例</source>
      <translation>Open the people book: save and open people's birth data</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流派</source>
      <translation>School</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流派設定：四化表、閏月與夜子時的算法</source>
      <translation>School settings: the four-transformation table and how leap months and the late 子 hour are reckoned</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>在一個視窗輸入出生資料並排盤（Ctrl+N）</source>
      <translation>Enter the birth data in one window and cast the chart (Ctrl+N)</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>快速排盤（Ctrl+N）</source>
      <translation>Quick chart (Ctrl+N)</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>語言 / Language</source>
      <translation>Language / 語言</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>System / 系統</source>
      <translation>System</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>繁體中文</source>
      <translation>繁體中文</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>简体中文</source>
      <translation>简体中文</translation>
    </message>
    <message>
      <location filename="../MainUnit.cpp" />
      <source>流派：全部預設</source>
      <translation>School: all defaults</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>是潤月嗎?</source>
      <translation>Leap month?</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>1月</source>
      <translation>Jan</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>2月</source>
      <translation>Feb</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>3月</source>
      <translation>Mar</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>4月</source>
      <translation>Apr</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>5月</source>
      <translation>May</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>6月</source>
      <translation>Jun</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>7月</source>
      <translation>Jul</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>8月</source>
      <translation>Aug</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>9月</source>
      <translation>Sep</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>10月</source>
      <translation>Oct</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>11月</source>
      <translation>Nov</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>12月</source>
      <translation>Dec</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>月份輸入表</source>
      <translation>Month entry</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>月</source>
      <translation>month</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>是</source>
      <translation>Yes</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>否</source>
      <translation>No</translation>
    </message>
    <message>
      <location filename="../MthInUnit.cpp" />
      <source>修改年份</source>
      <translation>Change year</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>%1（編號 %2）</source>
      <translation>%1 (no. %2)</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>陰曆 </source>
      <translation>Lunar </translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>陽曆 </source>
      <translation>Gregorian </translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source> 潤月</source>
      <translation> leap month</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>編號</source>
      <translation>No.</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>姓名</source>
      <translation>Name</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>出生</source>
      <translation>Birth</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>最後修改</source>
      <translation>Last changed</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>搜尋姓名：</source>
      <translation>Search names:</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>搜尋姓名</source>
      <translation>Search names</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>排序</source>
      <translation>Sort</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>命例清單</source>
      <translation>People list</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>備註</source>
      <translation>Notes</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>開啟</source>
      <translation>Open</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>儲存目前</source>
      <translation>Save current</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>更改姓名</source>
      <translation>Rename</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>編輯備註</source>
      <translation>Edit notes</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>刪除</source>
      <translation>Delete</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>主視窗尚未輸入完整的出生日期與性別</source>
      <translation>The main window has no complete birth date and gender yet</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>共 %1 人</source>
      <translation>Total: %1 people</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>%1 的備註：</source>
      <translation>Notes on %1:</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>刪除命例</source>
      <translation>Delete person</translation>
    </message>
    <message>
      <location filename="../PeopleUnit.cpp" />
      <source>確定要刪除 %1 嗎？</source>
      <translation>Delete %1?</translation>
    </message>
    <message>
      <location filename="../RulesUnit.cpp" />
      <source>流派設定</source>
      <translation>School settings</translation>
    </message>
    <message>
      <location filename="../RulesUnit.cpp" />
      <source>%1（預設）</source>
      <translation>%1 (default)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>PNG 圖檔 (*.png)</source>
      <translation>PNG image (*.png)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>SVG 向量圖 (*.svg)</source>
      <translation>SVG vector image (*.svg)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>PDF 文件 (*.pdf)</source>
      <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>本命小星(&amp;N)</source>
      <translation>&amp;Natal minor stars</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示本命小星</source>
      <translation>Show the natal minor stars</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>大限(&amp;D)</source>
      <translation>&amp;Decade</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示大限</source>
      <translation>Show the decade</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>小限(&amp;L)</source>
      <translation>Minor &amp;limit</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示小限</source>
      <translation>Show the minor limit</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示流年</source>
      <translation>Show the flow year</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>流月(&amp;M)</source>
      <translation>Flow &amp;month</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示流月</source>
      <translation>Show the flow month</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示流日</source>
      <translation>Show the flow day</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>流時(&amp;H)</source>
      <translation>Flow &amp;hour</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示流時</source>
      <translation>Show the flow hour</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>大限</source>
      <translation>decade</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>年</source>
      <translation>year</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>日</source>
      <translation>day</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>閏</source>
      <translation>閏</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>超出曆法範圍（農曆%1年正月初一至%2年十二月初三）</source>
      <translation>Outside the calendar's range (lunar %1-01-01 to %2-12-03)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>推算年份須在出生後一百二十年內（農曆%1年至%2年）</source>
      <translation>The target year must be within 120 years after the birth (lunar %1 to %2)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>不可早於出生（農曆%1）</source>
      <translation>It cannot be before the birth (lunar %1)</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>列印圖盤</source>
      <translation>Print drawn chart</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>圖盤</source>
      <translation>Drawn chart</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>閱盤窗隱藏了部分星層。列印或匯出時要畫出：</source>
      <translation>The reading desk hides some layers. Print or export:</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>所示星層(&amp;S)</source>
      <translation>The layers &amp;shown</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>完整星盤(&amp;F)</source>
      <translation>The &amp;full chart</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>星盤種類(&amp;T)</source>
      <translation>Chart &amp;type</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>下一%1</source>
      <translation>Next %1</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>上一%1</source>
      <translation>Prev. %1</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>顯示星層</source>
      <translation>Layers shown</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>宮位詳情</source>
      <translation>Palace in detail</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>所選宮位的星曜、四化、飛入、忌沖與自化</source>
      <translation>The selected palace's stars, transformations, flights in, clashes and self-transformations</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>文字盤</source>
      <translation>Text chart</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>自化</source>
      <translation>Self-transformation</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>在圖盤各宮標出宮干自化</source>
      <translation>Mark each palace's self-transformations by its palace stem on the drawn chart</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>向心自化(&amp;I)</source>
      <translation>&amp;Inward self-transformations</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>在圖盤各宮標出對宮宮干化入本宮的向心自化</source>
      <translation>Mark on the drawn chart each palace's inward self-transformations: stars in it that the stem of the palace opposite transforms</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>在自化標記旁標出向心自化：對宮宮干所化之星在本宮，如「向祿」</source>
      <translation>Marks inward self-transformations beside the outward ones: a star in the palace that the stem of the palace opposite transforms</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>推算時間</source>
      <translation>Target time</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>在閱盤窗開啟</source>
      <translation>Open in reading desk</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>列印圖盤...</source>
      <translation>Print chart...</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>匯出圖檔...</source>
      <translation>Export image...</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>命盤資料</source>
      <translation>Natal data</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>推算資料</source>
      <translation>Target data</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>宮</source>
      <translation>宮</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>閱盤</source>
      <translation>Reading desk</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>一生</source>
      <translation>Life</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>合盤…</source>
      <translation>Partner…</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>選另一人，把其年干四化疊在此盤</source>
      <translation>Pick another person and lay their year-stem transformations over this chart</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>對調</source>
      <translation>Swap</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>改讀合盤對象之盤，疊上本人的四化</source>
      <translation>Read the partner's chart with this person's transformations laid over it</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>推算：農曆%1</source>
      <translation>Target: lunar %1</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.cpp" />
      <source>（%1年）　虛歲 %2</source>
      <translation> (%1 year)  age %2 (sui)</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>年份輸入表</source>
      <translation>Year entry</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>輸入出生年:</source>
      <translation>Birth year:</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>以干支輸入</source>
      <translation>Enter by stem and branch</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>出生年天干</source>
      <translation>Birth year stem</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>出生年地支</source>
      <translation>Birth year branch</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>陽曆年份（僅供參考用）</source>
      <translation>Gregorian year (for reference only)</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>主要年份</source>
      <translation>Main year</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>冬後春前</source>
      <translation>Before New Year</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>以陽曆年份輸入再選摘干支</source>
      <translation>Enter the Gregorian year, then pick the stem and branch</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>陽曆出生年份</source>
      <translation>Gregorian birth year</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>該年農曆新年前所屬的干支年</source>
      <translation>Stem and branch of the year before that year's lunar new year</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>該年農曆新年或以後所屬的干支年</source>
      <translation>Stem and branch of the year from that year's lunar new year on</translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>前屬</source>
      <translation> before: </translation>
    </message>
    <message>
      <location filename="../YrInUnit.cpp" />
      <source>或以後屬</source>
      <translation> or after: </translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>小限</source>
      <translation>Minor</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>流年</source>
      <translation>Year</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>流月</source>
      <translation>Month</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>宮 </source>
      <translation>宮 </translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>對宮 %1；三合 %2、%3</source>
      <translation>Opposite %1; trines %2, %3</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>%1化%2入%3</source>
      <translation>%1 化%2 flies to %3</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>%1化%2不在此盤</source>
      <translation>%1 化%2 is not on this chart</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>自%1</source>
      <translation>自%1 (self)</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>、</source>
      <translation>, </translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>；宮干%1：%2</source>
      <translation>; palace stem %1: %2</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>；%1</source>
      <translation>; %1</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>；飛入：%1</source>
      <translation>; flights in: %1</translation>
    </message>
    <message>
      <location filename="../chart_view.cpp" />
      <source>；忌沖%1</source>
      <translation>; its 忌 clashes %1</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>「%1」</source>
      <translation>“%1”</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>陽曆 %1 至 %2</source>
      <translation>Gregorian %1 to %2</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>陰曆 %1 年正月初一至 %2 年十二月初三</source>
      <translation>lunar %1-01-01 to %2-12-03</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>目標日期%1</source>
      <translation>The target date %1</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>日期%1</source>
      <translation>The date %1</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>（閏月）</source>
      <translation> (leap month)</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>不存在或不在曆法範圍內（%1）</source>
      <translation> does not exist or is outside the calendar's range (%1)</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>，或該月不是當年的閏月</source>
      <translation>, or that month is not the year's leap month</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>；只有陰曆的月份可以是閏月</source>
      <translation>; only a lunar month can be a leap month</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>時鐘時間須在 00:00 至 23:59 之間</source>
      <translation>The clock time must be between 00:00 and 23:59</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>日期不在曆法範圍內（%1）</source>
      <translation>The date is outside the calendar's range (%1)</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>請輸入地點，或同時輸入時區及經度</source>
      <translation>Enter a place, or both a time zone and a longitude</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>找不到地點%1，請改用其他名稱，或輸入時區及經度</source>
      <translation>The place %1 was not found; try another name, or enter the time zone and longitude</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>找不到地點%1：系統的地名資料庫未安裝，只認得少數城市；請安裝地名資料庫，或輸入時區及經度</source>
      <translation>The place %1 was not found: the system's gazetteer is not installed, so only a few cities are known; install the gazetteer, or enter the time zone and longitude</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>%1只是地點名稱的一部分，符合多個地點，請從清單選擇完整的地點</source>
      <translation>%1 is only part of a place name and fits several places; choose the full place from the list</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>不認識時區%1，請輸入如 Asia/Taipei 的時區名稱</source>
      <translation>Unknown time zone %1; enter a time zone name such as Asia/Taipei</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>系統的時區資料缺失或損壞，請重新安裝 tzdata</source>
      <translation>The system's time zone data is missing or damaged; reinstall tzdata</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>經度%1不合理：須在 180°W 至 180°E 之間</source>
      <translation>The longitude %1 is not valid: it must lie between 180°W and 180°E</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>此時鐘時間不存在：當日撥快時鐘，跳過了這段時間</source>
      <translation>This clock time does not exist: the clocks were put forward that day and skipped it</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>此時鐘時間出現兩次：當日撥慢時鐘，請選擇夏令時間或標準時間</source>
      <translation>This clock time occurred twice: the clocks were put back that day; choose daylight saving time or standard time</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>換算後的日期不在曆法範圍內（%1）</source>
      <translation>The converted date is outside the calendar's range (%1)</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>時鐘時間無法換算為時辰</source>
      <translation>The clock time cannot be converted to a two-hour period</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>請輸入日期</source>
      <translation>Enter the date</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>請輸入完整的出生日期，如 1984-02-02</source>
      <translation>Enter the full birth date, e.g. 1984-02-02</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>目標日期的寫法：流年、運限可只寫年份（如 2026），流月寫陽曆日期或勾選農曆寫陰曆年月（如 2026-03），流日、流時寫完整日期（如 2026-03-15）</source>
      <translation>How to write the target date: for year and decade charts the year alone will do (e.g. 2026); for a month chart write a Gregorian date, or tick Lunar and write the lunar year and month (e.g. 2026-03); for day and hour charts write the full date (e.g. 2026-03-15)</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>時辰與時鐘時間只能擇一</source>
      <translation>Give either the two-hour period or the clock time, not both</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>流時盤須選擇目標時辰</source>
      <translation>An hour chart needs a target period</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>只有流時盤需要目標時辰</source>
      <translation>Only an hour chart takes a target period</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>請選擇時辰，或輸入時鐘時間</source>
      <translation>Choose the two-hour period, or enter the clock time</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>本命盤與地盤不需要目標日期</source>
      <translation>Natal and Earth plate charts take no target date</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>目標須在出生當年至其後 120 年之內</source>
      <translation>The target must lie between the birth year and 120 years after it</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>目標不可早於出生</source>
      <translation>The target cannot be before the birth</translation>
    </message>
    <message>
      <location filename="../entry_messages.cpp" />
      <source>輸入有誤</source>
      <translation>The input is not valid</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>命例簿的檔名是空的</source>
      <translation>The people book's file name is empty</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>找不到命例簿：環境變數 XDG_DATA_HOME 與 HOME 都未設定（可用 ZIWEI_DB 指定命例簿的檔案）</source>
      <translation>Cannot find the people book: neither XDG_DATA_HOME nor HOME is set (ZIWEI_DB can name the people book's file)</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法建立命例簿的資料夾%1：%2</source>
      <translation>Cannot create the folder %1 for the people book: %2</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法建立命例簿%1：%2</source>
      <translation>Cannot create the people book %1: %2</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>找不到命例簿%1</source>
      <translation>There is no people book %1</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>%1不是 ziwei 的命例簿；檔案未作任何更動</source>
      <translation>%1 is not a ziwei people book; the file was left as it is</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>命例簿%1由較新版本的 ziwei 寫成（命例簿版本 %2），本程式無法使用；檔案未作任何更動</source>
      <translation>The people book %1 was written by a newer version of ziwei (book version %2) and cannot be used by this one; the file was left as it is</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>命例簿%1是唯讀的，而本程式須先將它更新（命例簿版本 %2）；請讓檔案可以寫入後再試</source>
      <translation>The people book %1 is read-only, and this program must first bring it up to date (book version %2); make the file writable and try again</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>命例簿%1已損壞（%2）；檔案未作任何更動</source>
      <translation>The people book %1 is damaged (%2); the file was left as it is</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>命例簿%1被其他程式鎖住超過 %2 秒，請稍後再試</source>
      <translation>Another program kept the people book %1 locked for more than %2 seconds; try again later</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法使用命例簿%1：%2</source>
      <translation>Cannot use the people book %1: %2</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>姓名不可空白：每位命例都須有姓名</source>
      <translation>The name cannot be blank: every person needs a name</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>此命例無法儲存：%1</source>
      <translation>This person cannot be stored: %1</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法寫入%1：它是符號連結，連到的檔案不存在</source>
      <translation>Cannot write %1: it is a symbolic link to a file that does not exist</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法寫入%1：它是繞成迴圈的符號連結</source>
      <translation>Cannot write %1: it is a symbolic link that leads round in a loop</translation>
    </message>
    <message>
      <location filename="../failure_messages.cpp" />
      <source>無法寫入%1：%2</source>
      <translation>Cannot write %1: %2</translation>
    </message>
    <message>
      <location filename="../fonts.cpp" />
      <source>缺少中文字型，文字無法顯示。

</source>
      <translation>Chinese fonts are missing, so the text cannot be shown.

</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>歲數</source>
      <translation>Ages</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>宮干</source>
      <translation>Stem</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>本命宮</source>
      <translation>Natal palace</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>化祿</source>
      <translation>祿 (prosperity)</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>化權</source>
      <translation>權 (power)</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>化科</source>
      <translation>科 (fame)</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>化忌</source>
      <translation>忌 (obstacle)</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>干支</source>
      <translation>Pillar</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>虛歲</source>
      <translation>Age</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>流年命宮</source>
      <translation>Year's Life palace</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>時辰</source>
      <translation>Period</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>時間</source>
      <translation>Clock time</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>命宮</source>
      <translation>Life palace</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>命宮主星</source>
      <translation>Main stars in Life palace</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>身宮</source>
      <translation>Body palace</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>五行局</source>
      <translation>Bureau</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>命主</source>
      <translation>Life lord</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>身主</source>
      <translation>Body lord</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>初限</source>
      <translation>First decade</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>各大限的宮位與四化；Enter 在閱盤窗開啟其第一年</source>
      <translation>Each decade's palace and transformations; Enter opens its first year in the reading desk</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>各流年的宮位與四化；Enter 在閱盤窗開啟該年</source>
      <translation>Each year's palaces and transformations; Enter opens the year in the reading desk</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>%1（今年）</source>
      <translation>%1 (this year)</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>十三時辰</source>
      <translation>Thirteen periods</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>十三時辰比較</source>
      <translation>Comparison of the thirteen periods</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>每列一個時辰的命盤；Enter 在閱盤窗開啟該時辰的命盤</source>
      <translation>One row per period's natal chart; Enter opens that period's chart in a reading desk</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>農曆 %1　%2　時辰不確定：各時辰的命盤</source>
      <translation>Lunar %1  %2  hour uncertain: the natal chart of each period</translation>
    </message>
    <message>
      <location filename="../life_views.cpp" />
      <source>%1　%2　時辰不確定：各時辰的命盤</source>
      <translation>%1  %2  hour uncertain: the natal chart of each period</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>主星</source>
      <translation>Main stars</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>輔星</source>
      <translation>Assistant stars</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>小星</source>
      <translation>Minor stars</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>十二神</source>
      <translation>Twelve-god cycles</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>大限星</source>
      <translation>Decade stars</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>小限星</source>
      <translation>Minor-limit stars</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>流年星</source>
      <translation>Flow-year stars</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>流月星</source>
      <translation>Flow-month stars</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>流日星</source>
      <translation>Flow-day stars</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>流時星</source>
      <translation>Flow-hour stars</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>點選一宮，在此細看該宮。</source>
      <translation>Select a palace to read it here in detail.</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>%1–%2歲</source>
      <translation>ages %1–%2</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>四化飛出</source>
      <translation>Flights out</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>他宮飛入</source>
      <translation>Flights in from other palaces</translation>
    </message>
    <message>
      <location filename="../palace_pane.cpp" />
      <source>忌沖本宮</source>
      <translation>忌 clashing this palace</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>合盤</source>
      <translation>Partner chart</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>合盤對象</source>
      <translation>Partner</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>（輸入出生資料）</source>
      <translation>(enter a birth)</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>命例(&amp;P)：</source>
      <translation>&amp;Person:</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>合盤對象的出生日期</source>
      <translation>Partner's birth date</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>年-月-日，如 1986-05-01</source>
      <translation>year-month-day, such as 1986-05-01</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>不合盤</source>
      <translation>No partner</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>日期請寫成 年-月-日，如 1986-05-01</source>
      <translation>Write the date as year-month-day, such as 1986-05-01</translation>
    </message>
    <message>
      <location filename="../partner_form.cpp" />
      <source>請選擇時辰</source>
      <translation>Choose the period</translation>
    </message>
    <message>
      <location filename="../MainUnit.h" />
      <source>推算</source>
      <translation>Target</translation>
    </message>
    <message>
      <location filename="../StarChartUnit.h" />
      <source>匯出圖盤</source>
      <translation>Export drawn chart</translation>
    </message>
    <message>
      <location filename="../chart_save.h" />
      <source>成功儲存星盤: </source>
      <translation>Chart saved: </translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>命盤</source>
      <translation>Natal chart</translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>運盤</source>
      <translation>Decade chart</translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>年盤</source>
      <translation>Year chart</translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>月盤</source>
      <translation>Month chart</translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>日盤</source>
      <translation>Day chart</translation>
    </message>
    <message>
      <location filename="../../core/chart_types.h" />
      <source>時盤</source>
      <translation>Hour chart</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>四化表</source>
      <translation>Four transformations table</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>通行表（戊科太陽、庚科天府、壬科天府）</source>
      <translation>Common table (戊: 太陽 科, 庚: 天府 科, 壬: 天府 科)</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>通行四化</source>
      <translation>Common table</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>中州派（戊科右弼、庚科太陰、壬科左輔）</source>
      <translation>Zhongzhou school (戊: 右弼 科, 庚: 太陰 科, 壬: 左輔 科)</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>中州四化</source>
      <translation>Zhongzhou table</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>整月作下一個月</source>
      <translation>Whole month as the next month</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>閏月作下月</source>
      <translation>Leap month as next</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>整月作本月</source>
      <translation>Whole month as this month</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>閏月作本月</source>
      <translation>Leap month as this</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>十五日前作本月，十六日起作下一個月</source>
      <translation>Days 1–15 as this month, from day 16 as the next</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>閏月十五日分</source>
      <translation>Leap month split at day 15</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>夜子時</source>
      <translation>Late 子 period (23:00–24:00)</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>day of a birth in late 子 (23:00-23:59)</source>
      <translation>day of a birth in late 子 (23:00-23:59)</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>作當日</source>
      <translation>Same day</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>夜子作當日</source>
      <translation>Late 子: same day</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>作次日早子時</source>
      <translation>Next day's early 子</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.h" />
      <source>夜子作次日</source>
      <translation>Late 子: next day</translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.cpp" />
      <source>流派：</source>
      <translation>School: </translation>
    </message>
    <message>
      <location filename="../../core/chart_rules.cpp" />
      <source>　</source>
      <translation>; </translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>早子</source>
      <translation>早子</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>丑</source>
      <translation>丑</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>寅</source>
      <translation>寅</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>卯</source>
      <translation>卯</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>辰</source>
      <translation>辰</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>巳</source>
      <translation>巳</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>午</source>
      <translation>午</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>未</source>
      <translation>未</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>申</source>
      <translation>申</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>酉</source>
      <translation>酉</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>戌</source>
      <translation>戌</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>亥</source>
      <translation>亥</translation>
    </message>
    <message>
      <location filename="../../core/periods.h" />
      <source>夜子</source>
      <translation>夜子</translation>
    </message>
  </context>
</TS>
